/*******************************************************************************************
 *
 *   Halvora - a small side-view platform game
 *
 *   The process entry point; the program itself lives in the core library so the
 *   frame-scripted tests can run it against their raylib double.
 *
 ********************************************************************************************/

#include "main/menu.h"

int main(void)
{
    return HalvoraMain();
}
