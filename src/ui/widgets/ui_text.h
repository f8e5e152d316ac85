#pragma once
// The widget edge of the core's texts and colours: core texts are Windows-1251
// byte strings, core colours 0x00BBGGRR values.

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/code_page.h"

inline QString FromCp1251(std::string_view text) {
  return QString::fromStdString(lorvex::Cp1251ToUtf8(text));
}

inline std::string ToCp1251(const QString& text) {
  return lorvex::Utf8ToCp1251(text.toStdString());
}

inline QColor FromBgr(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                static_cast<int>((bgr >> 16) & 0xFFu));
}

inline uint32_t ToBgr(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}
