// The program's entry: the framework takes over from here.
#include "afxapp.h"
#include "VantrelApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int)
{
    // The application object lives in a library and no other code names it, so
    // without this use the linker would leave it out, and with it the only
    // object the framework can run.
    theApp.m_hInstance = instance;
    return AfxWinMain(instance, cmdLine);
}
