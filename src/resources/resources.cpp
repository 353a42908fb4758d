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
    Font font = LoadFontEx(fileName, fontSize, nullptr, SCREEN_FONT_GLYPHS);

    // raylib 6 returns an empty font for a missing file and draws its text with the
    // default font anyway, but its base size would be 0, and our sizes come from it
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
