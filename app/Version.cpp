#include "Version.h"

CVersion::~CVersion()
{
    delete[] data;
}
