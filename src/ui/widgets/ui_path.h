#pragma once
// The widget edge of file and device paths. The core keeps paths in the file
// system's own bytes (see core/code_page.h), so a path goes between a widget
// and the core through the file system's encoding, never through the code
// page of the core's texts.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

inline QString FromPath(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

inline std::string ToPath(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
