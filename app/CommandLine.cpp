#include "CommandLine.h"

void StartCommandLineThread()
{
    // The command line is not taken yet: there is no thread to start.
}
