/*******************************************************************************************
 *
 *   Halvora - loading helpers shared by every screen
 *
 ********************************************************************************************/

#include "resources/resources.h"

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
// Code points 32 to 281: enough for the Estonian letters ä, õ and ü.
static constexpr int SCREEN_FONT_GLYPHS = 250;

//----------------------------------------------------------------------------------
// Module Functions Definition
//----------------------------------------------------------------------------------
Font LoadScreenFont(const char *fileName, int fontSize)
{
    // The bytes are read once: the ones checked are the ones raylib loads
    int dataSize = 0;
    unsigned char *data = LoadFileData(fileName, &dataSize);
    Font font = {};
    if (FontDataReadable(data, dataSize, fontSize, SCREEN_FONT_GLYPHS)) {
        font = LoadFontFromMemory(".ttf", data, dataSize, fontSize, nullptr, SCREEN_FONT_GLYPHS);
    }
    UnloadFileData(data);

    // A missing or damaged file leaves an empty font; raylib 6 would draw its text with
    // the default font anyway, but its base size would be 0, and our sizes come from it
    if (font.texture.id == 0) font = GetFontDefault();

    return font;
}

Texture2D LoadResizedTexture(const char *fileName, int width, int height)
{
    Image image = LoadImage(fileName);
    ImageResize(&image, width, height);
    Texture2D texture = LoadTextureFromImage(image);
    UnloadImage(image);

    return texture;
}

void KeepMusicPlaying(Music music)
{
    if (IsMusicStreamPlaying(music)) return;

    ResumeMusicStream(music);
    if (!IsMusicStreamPlaying(music)) PlayMusicStream(music);
}
