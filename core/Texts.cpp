/*
 * Draws text with a font looked up by number in TextFonts, after picking the Czech or English
 * version by Language. Everything goes through FontAt and Draw: with no font list or font nothing
 * is drawn and the width is 0, while without GameCanvas the width is still measured. SetTextFonts
 * stores only the pointer, so the list must outlive its use here.
 */
#include "Texts.h"

#include <cmath>

#include "Data.h"
#include "Fonts.h"

plat::FontList* TextFonts = nullptr;

namespace {

const std::string& Choose(const std::string& cz, const std::string& en) {
  return Language == 1 ? cz : en;
}

const plat::Font* FontAt(int font) {
  return TextFonts ? (*TextFonts)[font] : nullptr;
}

void Draw(const plat::Font& f, const std::string& text, float x, float y, plat::Color top,
          plat::Color bottom, int effect) {
  if (GameCanvas) f.TextOut(*GameCanvas, text, x, y, top, bottom, effect);
}

bool IsBreak(char c) {
  return c == ' ' || c == ',' || c == '.';
}

}  // namespace

void SetTextFonts(plat::FontList* fonts) {
  TextFonts = fonts;
}

int TextOutLangFx(const std::string& czText, const std::string& enText, int font, int x, int y,
                  plat::Color topColor, plat::Color bottomColor, int effect) {
  const plat::Font* f = FontAt(font);
  if (!f) return 0;
  const std::string& s = Choose(czText, enText);
  Draw(*f, s, float(x), float(y), topColor, bottomColor, effect);
  return int(std::lrint(f->TextWidth(s)));
}

int TextOutLang(const std::string& czText, const std::string& enText, int font, int x, int y,
                plat::Color topColor, plat::Color bottomColor) {
  return TextOutLangFx(czText, enText, font, x, y, topColor, bottomColor, plat::fxBlendMul);
}

int TextOutPlain(const std::string& text, int font, int x, int y, plat::Color topColor,
                 plat::Color bottomColor) {
  const plat::Font* f = FontAt(font);
  if (!f) return 0;
  Draw(*f, text, float(x), float(y), topColor, bottomColor, plat::fxBlendMul);
  return int(std::lrint(f->TextWidth(text)));
}

void TextOutWrapped(const std::string& czText, const std::string& enText, int font, int maxWidth,
                    int x, int y, plat::Color topColor, plat::Color bottomColor, int effect) {
  const plat::Font* f = FontAt(font);
  if (!f) return;
  std::string s = Choose(czText, enText);
  for (char& c : s)
    if (c == '#') c = '\r';
  // Measured once over the whole text, so the lines are evenly spaced whatever each contains.
  const float height = f->TextHeight(s);

  size_t pos = 0;
  int k = 0;
  do {
    std::string line;
    size_t breakLen = std::string::npos;  // the line's length up to its break position
    bool ended = false;
    size_t walk = pos;
    // Takes characters while the line stays narrower than maxWidth, then falls back to the last
    // break. With room for five characters, "ab cde" first takes "ab cd"; breakLen is 3, walk
    // returns from 5 to 3, and "cde" starts the next line.
    while (walk < s.size() && !ended && f->TextWidth(line + s[walk]) < float(maxWidth)) {
      const char c = s[walk++];
      line += c;
      // The end of the text counts as a break, otherwise the last line would be cut back to its
      // last blank.
      if (IsBreak(c) || walk == s.size()) breakLen = line.size();
      if (c == '\r') {
        breakLen = line.size();
        ended = true;
      }
    }
    if (breakLen != std::string::npos) {
      walk -= line.size() - breakLen;  // the rest begins the next line
      line.resize(breakLen);
    } else if (line.empty() && walk < s.size()) {
      // Without this step pos would not advance and the loop would never end.
      line += s[walk++];  // narrower than one glyph: still one character per line
    }
    ++k;
    Draw(*f, line, float(x), float(y) + float(k) * height, topColor, bottomColor, effect);
    pos = walk;
  } while (pos < s.size());
}
