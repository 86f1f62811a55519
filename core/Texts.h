// Every text the game shows, drawn with the bitmap fonts of one font list: a text in the
// current language, a plain text, and a text wrapped to a width.
#pragma once
#include <string>

#include "Types.h"

namespace plat {
class FontList;
}

// The font list every routine draws with (drawn onto GameCanvas); nullptr until set.
extern plat::FontList* TextFonts;

void SetTextFonts(plat::FontList* fonts);

// Draws CzText when Language is 1, otherwise EnText, top-left at (x, y), effect $211.
// Returns the drawn text's width in pixels, rounded.
int TextOutLang(const std::string& czText, const std::string& enText, int font, int x, int y,
                plat::Color topColor, plat::Color bottomColor);
// The same with the caller's draw effect.
int TextOutLangFx(const std::string& czText, const std::string& enText, int font, int x, int y,
                  plat::Color topColor, plat::Color bottomColor, int effect);
// Draws the text unchanged, effect $211; result as TextOutLang.
int TextOutPlain(const std::string& text, int font, int x, int y, plat::Color topColor,
                 plat::Color bottomColor);
// Draws the text of the current language as lines narrower than maxWidth: "#" forces a line
// break, lines break after a blank, comma or full stop, longer words are split. Line k
// (from 1) is drawn at y + k * the text height.
void TextOutWrapped(const std::string& czText, const std::string& enText, int font, int maxWidth,
                    int x, int y, plat::Color topColor, plat::Color bottomColor, int effect);
