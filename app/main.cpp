// The program's entry: the framework takes over from here.
#include "afxapp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int)
{
    return AfxWinMain(instance, cmdLine);
}
