/*
 * Opens font files on demand, each both in FreeType for drawing and in HarfBuzz for shaping. Text
 * passes through in three steps: `FaceFor` picks a face for a character, `ShapeRun` turns a run in
 * that face into glyph ids and advances in ems, and `RasterizeGlyph` draws one such id at a pixel
 * size. The steps share one static `Library` with a single shaping buffer, so they must not run
 * concurrently.
 */
#include "engine/text/fonts.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>

#include "base/files.h"
#include "base/log.h"
#include "base/paths.h"

namespace veyrun::engine {
namespace {

struct FaceFile {
    const char* Path;
    int Index = 0;
};

// Each family has its plain, bold, italic and bold italic face; the fallbacks have the first two.
constexpr FaceId BodyFaces = 0, HeadingFaces = 4, ChineseFaces = 8, JapaneseFaces = 10;
// A `FaceId` is an index into this table, so its order has to agree with the constants above: bold
// italic heading is 4 + 3 = 7. The number after a path picks the face within a collection file.
constexpr FaceFile Files[] = {
    {"truetype/lato/Lato-Regular.ttf"},
    {"truetype/lato/Lato-Bold.ttf"},
    {"truetype/lato/Lato-Italic.ttf"},
    {"truetype/lato/Lato-BoldItalic.ttf"},
    {"truetype/vollkorn/Vollkorn-SemiBold.ttf"},
    {"truetype/vollkorn/Vollkorn-Bold.ttf"},
    {"truetype/vollkorn/Vollkorn-MediumItalic.ttf"},
    {"truetype/vollkorn/Vollkorn-BoldItalic.ttf"},
    {"opentype/noto/NotoSansCJK-Regular.ttc", 2},
    {"opentype/noto/NotoSansCJK-Bold.ttc", 2},
    {"opentype/noto/NotoSansCJK-Regular.ttc", 0},
    {"opentype/noto/NotoSansCJK-Bold.ttc", 0},
};

template <auto Release>
struct Releaser {
    template <class T>
    void operator()(T* object) const {
        Release(object);
    }
};
template <class T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

// Both halves come from the same file and index, which is why a glyph id found by the shaper can
// be drawn from the outlines.
struct Face {
    Owned<FT_FaceRec, FT_Done_Face> Outlines;
    Owned<hb_font_t, hb_font_destroy> Shaper;
    float UnitsPerEm = 1.0f;
    bool Tried = false;
};

class Library {
public:
    Library() {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) == 0) FreeType.reset(library);
    }

    /// Null when the face cannot be opened.
    Face* Get(FaceId id) {
        Face& face = _faces[id];
        // `Tried` is set even if opening fails, so a missing file is not looked for again with
        // each character.
        if (!std::exchange(face.Tried, true)) Open(face, Files[id]);
        return face.Shaper ? &face : nullptr;
    }

    // Declared before `_faces`, and so destroyed after them: a face must be released while its
    // FreeType library still exists.
    Owned<FT_LibraryRec_, FT_Done_FreeType> FreeType;
    Owned<hb_buffer_t, hb_buffer_destroy> Buffer{hb_buffer_create()};

private:
    void Open(Face& face, const FaceFile& file) {
        // A package for a system without these fonts ships them with the assets.
        std::filesystem::path path = AssetsFolder() / "fonts" / std::filesystem::path(file.Path).filename();
        if (!FileExists(path)) path = std::filesystem::path("/usr/share/fonts") / file.Path;
        FT_Face outlines = nullptr;
        if (!FreeType || FT_New_Face(FreeType.get(), path.c_str(), file.Index, &outlines) != 0)
            return LogError("The font {} is missing or damaged", path.string());
        face.Outlines.reset(outlines);
        // The blob and the face are let go at the end of this method; the HarfBuzz font holds its
        // own references to them.
        const Owned<hb_blob_t, hb_blob_destroy> bytes(hb_blob_create_from_file(path.c_str()));
        const Owned<hb_face_t, hb_face_destroy> tables(hb_face_create(bytes.get(), unsigned(file.Index)));
        face.Shaper.reset(hb_font_create(tables.get()));
        face.UnitsPerEm = float(hb_face_get_upem(tables.get()));
    }

    std::array<Face, std::size(Files)> _faces;
};

Library& Fonts() {
    static Library library;
    return library;
}

// Replaces the glyph by a stroke that reaches `pixels` to either side of its contour. FreeType
// counts in 64ths, so 1.5 pixels become 96. Without a stroker the glyph stays as it was.
void Swell(FT_Glyph& glyph, float pixels) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(Fonts().FreeType.get(), &stroker) != 0) return;
    FT_Stroker_Set(stroker, FT_Fixed(pixels * 64.0f), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_Stroke(&glyph, stroker, true);
    FT_Stroker_Done(stroker);
}

} // namespace

FaceId FaceFor(const FontChoice& choice, char32_t character) {
    const int variant = choice.Bold + 2 * choice.Italic;
    const bool heading = choice.Font == Font::Heading;
    // The wanted family comes first, then the body family in the same style, then a Han face,
    // which has no italic and is bold for headings too. A bold italic heading in Japanese tries 7,
    // 3 and 11. If none has the character, the first is returned all the same.
    const int candidates[] = {(heading ? HeadingFaces : BodyFaces) + variant, BodyFaces + variant,
                              (choice.Japanese ? JapaneseFaces : ChineseFaces) + (choice.Bold || heading)};
    if (character < U' ') character = U' ';
    for (const int candidate : candidates) {
        hb_codepoint_t glyph = 0;
        const Face* face = Fonts().Get(FaceId(candidate));
        if (face && hb_font_get_nominal_glyph(face->Shaper.get(), character, &glyph)) return FaceId(candidate);
    }
    return FaceId(candidates[0]);
}

void ShapeRun(FaceId id, std::span<const char32_t> run, bool ligatures, std::vector<ShapedGlyph>& glyphs) {
    glyphs.clear();
    const Face* face = Fonts().Get(id);
    if (!face) return;
    hb_buffer_t* buffer = Fonts().Buffer.get();
    // After shaping, the buffer holds glyphs instead of text, so it is emptied and marked as text
    // again for each run.
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    // The index given here comes back as the glyph's cluster. If characters 3 and 4 join in a
    // ligature, its one glyph carries 3.
    for (size_t i = 0; i < run.size(); ++i)
        hb_buffer_add(buffer, run[i] < U' ' ? U' ' : run[i], unsigned(i));
    // Set before the guess, which fills in only what is still unset: script and language.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    // Lining figures: the heading face's own dip below the line, which reads badly in a number that stands alone.
    const hb_feature_t features[] = {{HB_TAG('l', 'n', 'u', 'm'), 1, 0, HB_FEATURE_GLOBAL_END},
                                     {HB_TAG('l', 'i', 'g', 'a'), ligatures, 0, HB_FEATURE_GLOBAL_END}};
    hb_shape(face->Shaper.get(), buffer, features, std::size(features));

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, nullptr);
    // The font's scale was left at its default of font units, so dividing by the units per em
    // gives ems: 500 of 1000 is 0.5. HarfBuzz counts y upwards, hence the minus.
    for (unsigned i = 0; i < count; ++i)
        glyphs.push_back({infos[i].codepoint, infos[i].cluster, float(places[i].x_advance) / face->UnitsPerEm,
                          glm::vec2(places[i].x_offset, -places[i].y_offset) / face->UnitsPerEm});
}

GlyphBitmap RasterizeGlyph(const GlyphRequest& request) {
    const Face* face = Fonts().Get(request.Face);
    FT_Face outlines = face ? face->Outlines.get() : nullptr;
    FT_Glyph glyph = nullptr;
    // At 72 dots per inch a point is a pixel, so the size is passed in 64ths of a pixel. Embedded
    // bitmaps are refused because stroking and shifting need an outline.
    if (!outlines || FT_Set_Char_Size(outlines, 0, FT_F26Dot6(request.Size * 64.0f), 72, 72) != 0 ||
        FT_Load_Glyph(outlines, request.Glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Get_Glyph(outlines->glyph, &glyph) != 0)
        return {};
    if (request.Outline > 0.0f) Swell(glyph, request.Outline);
    // A quarter pixel is 16 of FreeType's 64ths: 3 quarters shift by 48.
    FT_Vector shift{request.Quarters * 16, 0};
    const bool rendered = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &shift, true) == 0;
    // Owned only now, since a successful conversion frees the outline glyph and puts another in
    // its place. After a failure this frees the outline.
    const Owned<FT_GlyphRec, FT_Done_Glyph> owned(glyph);
    if (!rendered) return {};

    const auto& drawn = *reinterpret_cast<FT_BitmapGlyph>(glyph);
    GlyphBitmap result{Bitmap::Blank({drawn.bitmap.width, drawn.bitmap.rows}, PixelFormat::Alpha),
                       {drawn.left, -drawn.top}};
    // Copied row by row, as FreeType's rows may be padded beyond the width.
    for (int y = 0; y < result.Coverage.Size.y; ++y)
        std::copy_n(drawn.bitmap.buffer + y * drawn.bitmap.pitch, drawn.bitmap.width, result.Coverage.At(0, y));
    return result;
}

} // namespace veyrun::engine
