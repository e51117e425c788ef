/*
 * Defines CGravikLib's trivial members, fnGravikLib returning 42, and the global int nGravikLib
 * set to zero.
 */
#include <gravik/frame.h>

CGravikLib::CGravikLib() = default;

CGravikLib& CGravikLib::operator=(const CGravikLib&)
{
    return *this;
}

int fnGravikLib()
{
    return 42;
}

int nGravikLib = 0;
