/*
 * Places the characters of a text on lines and turns them into glyphs with pen positions.
 * LayoutText first gets colour runs, then fills lines of Pending characters while wrapping, and
 * only then aligns them, because the box width may depend on the widest line. Pending positions
 * are relative to their own line; the alignment offset and the baseline are added in the last
 * pass.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/RichText.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

// A character on its line before alignment. Moving it to another line means shifting its x.
struct Pending {
    char32_t cp;
    Color color;
    float x;  // pen x within the line
    float advance;
};

// Blanks are break points, do not count at the end of a line and produce no glyph. U+3000 is the
// ideographic space.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}
// Chinese, Japanese and Korean text may break between any two characters.
bool IsWide(char32_t cp) {
    return cp >= 0x2E80 && cp <= 0xFFEF;
}

}  // namespace

TextLayout LayoutText(const Font& font, std::string_view text, const TextStyle& style) {
    TextLayout out;
    const FontMetrics m = font.Metrics(style.size);
    out.lineHeight = m.lineHeight * style.lineSpacing;
    out.ascent = m.ascent;

    std::vector<TextRun> runs;
    if (style.richText)
        runs = ParseRichText(text, style.color);
    else
        runs.push_back(TextRun{std::string(text), style.color});

    // Starts with one line, so lines.back() is valid from the first character on.
    std::vector<std::vector<Pending>> lines(1);
    std::vector<float> widths;
    auto lineWidth = [](const std::vector<Pending>& line) {
        // Trailing blanks do not count towards the width a line occupies.
        for (auto it = line.rbegin(); it != line.rend(); ++it)
            if (!IsSpace(it->cp)) return it->x + it->advance;
        return 0.0f;
    };

    // Lives across runs, so a colour change inside a word does not interrupt kerning.
    char32_t previous = 0;
    for (const TextRun& run : runs) {
        std::size_t pos = 0;
        char32_t cp;
        while (NextCodepoint(run.text, pos, cp)) {
            if (cp == '\r') continue;
            if (cp == '\n') {
                lines.emplace_back();
                previous = 0;
                continue;
            }
            std::vector<Pending>& line = lines.back();
            const float advance = font.Advance(cp, style.size);
            const float x = line.empty() ? 0.0f
                                         : line.back().x + line.back().advance +
                                               font.Kerning(previous, cp, style.size);
            // A blank may hang over the edge, as lineWidth ignores it there. An empty line takes
            // any character, even one wider than maxWidth, so every character finds a place.
            if (style.maxWidth > 0 && !line.empty() && !IsSpace(cp) &&
                x + advance > style.maxWidth) {
                // Break after the last blank or wide character (or before a wide one); a
                // single word longer than the width is cut before this character.
                std::size_t cut = line.size();
                if (!IsWide(cp)) {
                    for (std::size_t i = line.size(); i > 0; --i) {
                        if (IsSpace(line[i - 1].cp) || IsWide(line[i - 1].cp)) {
                            cut = i;
                            break;
                        }
                    }
                }
                // With advances of 10, no kerning and maxWidth 50, the 'e' of "ab cde" would end
                // at 60. The cut falls after the blank, at 3; 'c' and 'd' move from x 30 and 40 to
                // 0 and 10 on the new line, and 'e' follows at 20.
                std::vector<Pending> rest(line.begin() + static_cast<std::ptrdiff_t>(cut),
                                          line.end());
                line.resize(cut);
                const float shift = rest.empty() ? 0.0f : rest.front().x;
                for (Pending& p : rest)
                    p.x -= shift;
                lines.push_back(std::move(rest));
            }
            std::vector<Pending>& target = lines.back();
            // Worked out again, because a wrap changes which line is last and where it ends.
            const float px = target.empty() ? 0.0f
                                            : target.back().x + target.back().advance +
                                                  font.Kerning(previous, cp, style.size);
            target.push_back(Pending{cp, run.color, px, advance});
            previous = cp;
        }
    }

    float widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, lineWidth(line));
    // Without a wrap width the lines align against the widest one: widths of 100 and 60, centred,
    // get offsets 0 and 20.
    const float box = style.maxWidth > 0 ? style.maxWidth : widest;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float w = lineWidth(lines[i]);
        float offset = 0;
        if (style.align == TextAlign::Center) offset = (box - w) * 0.5f;
        if (style.align == TextAlign::Right) offset = box - w;
        const float baseline = m.ascent + out.lineHeight * static_cast<float>(i);
        for (const Pending& p : lines[i]) {
            if (IsSpace(p.cp)) continue;
            out.glyphs.push_back(LaidGlyph{p.cp, {offset + p.x, baseline}, p.color});
        }
    }
    out.lineCount = static_cast<int>(lines.size());
    out.size = {widest, out.lineHeight * static_cast<float>(lines.size())};
    // Empty text still counts as one line but takes up no height.
    if (text.empty()) out.size.y = 0;
    return out;
}

// Runs the whole layout and drops the glyphs, so it costs as much as LayoutText.
glm::vec2 MeasureText(const Font& font, std::string_view text, const TextStyle& style) {
    return LayoutText(font, text, style).size;
}

}  // namespace engine
