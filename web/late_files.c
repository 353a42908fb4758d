/*******************************************************************************************
 *
 *   Halvora web build - files that come after the page's start
 *
 *   The music is not in the preloaded package: the page fetches it once the game
 *   can start, while the player chooses a language, and writes each file into the
 *   file system as it arrives. Should the game open one before it is there, it
 *   waits for it where it first reads it.
 *
 ********************************************************************************************/

#include "main/page_calls.h"

#include <emscripten.h>
#include <raylib.h>

unsigned char *__real_LoadFileData(const char *fileName, int *dataSize);

// Whether the page is still fetching the file, and a wait until it has it
EM_JS(bool, HalvoraFilePending, (const char *fileName), { return Module.filePending(UTF8ToString(fileName)); });
// frames.js
void HalvoraAwaitFile(const char *fileName);

unsigned char *__wrap_LoadFileData(const char *fileName, int *dataSize)
{
    if (HalvoraFilePending(fileName)) HalvoraAwaitFile(fileName);
    return __real_LoadFileData(fileName, dataSize);
}
