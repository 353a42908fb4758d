// Reading what the raylib double recorded: calls by name and frame, resources by the
// file they came from, and each drawing call as one readable line.

#pragma once

#include "raylib_double.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace record {

//----------------------------------------------------------------------------------
// Numbers, colours and files as text
//----------------------------------------------------------------------------------
// At most two decimals and no trailing zeros, the way a layout table writes its numbers
inline std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    std::string number = text;
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
    return number;
}

// raylib's named colours by their values, so a wrong colour reads as what it is
inline std::string ColorName(Color color)
{
    struct Named {
        const char *name;
        int r, g, b, a;
    };
    static const Named NAMED[] = {
        {"WHITE", 255, 255, 255, 255},  {"BLACK", 0, 0, 0, 255},      {"ORANGE", 255, 161, 0, 255},
        {"YELLOW", 253, 249, 0, 255},   {"GREEN", 0, 228, 48, 255},   {"LIME", 0, 158, 47, 255},
        {"DARKGREEN", 0, 117, 44, 255}, {"BROWN", 127, 106, 79, 255}, {"DARKBROWN", 76, 63, 47, 255},
        {"MAROON", 190, 33, 55, 255},   {"RED", 230, 41, 55, 255},    {"LIGHTGRAY", 200, 200, 200, 255},
    };
    for (const Named &named : NAMED)
        if (color.r == named.r && color.g == named.g && color.b == named.b && color.a == named.a) return named.name;
    return "rgba(" + std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) + "," +
           std::to_string(color.a) + ")";
}

// The file a texture, font or sound id was loaded from; raylib's own font as "default-font"
inline std::string FileOf(double id)
{
    const auto found = fake::Resources().find(static_cast<int>(id));
    if (found != fake::Resources().end()) return found->second.path;
    return id == fake::DEFAULT_FONT_TEXTURE ? "default-font" : "";
}

// Every id of the given kind loaded from the file: one per load, so one per game
inline std::set<int> ResourceIds(fake::Kind kind, const std::string &file)
{
    std::set<int> ids;
    for (const auto &[id, resource] : fake::Resources())
        if (resource.kind == kind && resource.path == file) ids.insert(id);
    return ids;
}

// The id of the one resource of the given kind loaded from the file, or -1 when there
// is none or more than one
inline int ResourceId(fake::Kind kind, const std::string &file)
{
    const std::set<int> ids = ResourceIds(kind, file);
    return ids.size() == 1 ? *ids.begin() : -1;
}

//----------------------------------------------------------------------------------
// Calls
//----------------------------------------------------------------------------------
inline std::vector<fake::Call> CallsIn(const std::string &name, int frame)
{
    std::vector<fake::Call> found;
    for (const fake::Call &call : fake::Calls(name))
        if (call.frame == frame) found.push_back(call);
    return found;
}

inline int CountCallsIn(const std::string &name, int frame)
{
    return static_cast<int>(CallsIn(name, frame).size());
}

// The calls made after the last call of the given name
inline std::vector<fake::Call> CallsAfterLast(const std::string &name)
{
    const std::vector<fake::Call> &calls = fake::Calls();
    size_t start = calls.size();
    while (start > 0 && calls[start - 1].name != name) start--;
    return std::vector<fake::Call>(calls.begin() + static_cast<long>(start), calls.end());
}

inline std::vector<std::string> NamesOf(const std::vector<fake::Call> &calls)
{
    std::vector<std::string> names;
    for (const fake::Call &call : calls) names.push_back(call.name);
    return names;
}

//----------------------------------------------------------------------------------
// Drawing
//----------------------------------------------------------------------------------
inline bool IsDrawing(const fake::Call &call)
{
    return call.name == "ClearBackground" || call.name.rfind("Draw", 0) == 0;
}

inline bool IsTextureDraw(const fake::Call &call)
{
    return call.name == "DrawTexture" || call.name == "DrawTextureV";
}

// A call as "name text args colours", in raylib's argument order, with the texture or
// font it draws given as its file name: "DrawTextEx Back fondid/MAIAN.TTF 125 45 72 0 BLACK"
// (text, font, x, y, size, spacing, tint); "DrawTexture pilt/taust.png 0 0 1920 1080 WHITE"
// (file, x, y, then the texture's width and height, tint).
inline std::string Describe(const fake::Call &call)
{
    std::string line = call.name;
    if (!call.text.empty()) line += " " + call.text;
    for (size_t i = 0; i < call.args.size(); i++) {
        const bool drawnFile = i == 0 && (IsTextureDraw(call) || call.name == "DrawTextEx");
        const std::string file = drawnFile ? FileOf(call.args[i]) : "";
        line += " " + (file.empty() ? Number(call.args[i]) : file);
    }
    for (const Color &color : call.colors) line += " " + ColorName(color);
    return line;
}

// Everything drawn in a frame, described, in drawing order
inline std::vector<std::string> DrawnIn(int frame)
{
    std::vector<std::string> lines;
    for (const fake::Call &call : fake::Calls())
        if (call.frame == frame && IsDrawing(call)) lines.push_back(Describe(call));
    return lines;
}

// Whether DrawText, with raylib's own font, drew exactly this text in the frame
inline bool TextDrawnIn(const std::string &text, int frame)
{
    for (const fake::Call &call : CallsIn("DrawText", frame))
        if (call.text == text) return true;
    return false;
}

// The first frame in which DrawText drew exactly this text, or -1
inline int FirstFrameShowing(const std::string &text)
{
    for (const fake::Call &call : fake::Calls("DrawText"))
        if (call.text == text) return call.frame;
    return -1;
}

// Where textures loaded from the file were drawn, frame by frame
inline std::map<int, Vector2> PositionsOf(const std::string &file)
{
    const std::set<int> ids = ResourceIds(fake::Kind::Texture, file);
    std::map<int, Vector2> positions;
    for (const fake::Call &call : fake::Calls())
        if (IsTextureDraw(call) && ids.count(static_cast<int>(call.args[0])) > 0)
            positions[call.frame] = Vector2{static_cast<float>(call.args[1]), static_cast<float>(call.args[2])};
    return positions;
}

// Each texture drawn in a frame as "file x y", at whole pixels
inline std::vector<std::string> TexturesIn(int frame)
{
    std::vector<std::string> drawn;
    for (const fake::Call &call : fake::Calls())
        if (call.frame == frame && IsTextureDraw(call))
            drawn.push_back(FileOf(call.args[0]) + " " + std::to_string(int(call.args[1])) + " " +
                            std::to_string(int(call.args[2])));
    return drawn;
}

struct Rect {
    int x, y, width, height;
    bool operator==(const Rect &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Rect &rect)
{
    return out << "{" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << "}";
}

// The DrawRectangle calls of a frame, in drawing order
inline std::vector<Rect> RectanglesIn(int frame)
{
    std::vector<Rect> rects;
    for (const fake::Call &call : CallsIn("DrawRectangle", frame))
        rects.push_back(Rect{int(call.args[0]), int(call.args[1]), int(call.args[2]), int(call.args[3])});
    return rects;
}

inline std::vector<std::string> RectangleColorsIn(int frame)
{
    std::vector<std::string> colors;
    for (const fake::Call &call : CallsIn("DrawRectangle", frame)) colors.push_back(ColorName(call.colors[0]));
    return colors;
}

//----------------------------------------------------------------------------------
// Sound and music
//----------------------------------------------------------------------------------
// How often sounds loaded from the file were played
inline int TimesPlayed(const std::string &soundFile)
{
    const std::set<int> ids = ResourceIds(fake::Kind::Sound, soundFile);
    const std::vector<fake::Call> plays = fake::Calls("PlaySound");
    return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&ids](const fake::Call &call) {
        return ids.count(static_cast<int>(call.args[0])) > 0;
    }));
}

// Whether the music stream was audible at each present, by frame
inline std::map<int, bool> AudibleAtPresents(int music)
{
    std::map<int, bool> audible;
    for (const fake::Call &call : fake::Calls("EndDrawing"))
        audible[call.frame] = std::find(call.args.begin(), call.args.end(), music) != call.args.end();
    return audible;
}

} // namespace record
