#pragma once
// Bindings of the log rules' input fields to their settings, shared by the
// "Autocleaning" and "Event alert" pages: a field writes its setting at once
// when its text is taken and is painted red while it is not; leaving the
// field shows the value in force again.

#include <QColor>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "receive/log_rule_settings.h"
#include "ui/widgets/rule_edits.h"
#include "ui/widgets/rule_text_edit.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace rule_fields {

using DigitsRule = std::optional<int32_t> (*)(std::string_view);

// A text setting, taken below 250 characters. `changed` runs after each value
// taken; nothing happens while *loading is set.
inline void BindText(QObject* context, RuleTextEdit* edit, std::string& setting,
                     const bool* loading, std::function<void()> changed = {}) {
  QObject::connect(edit, &QLineEdit::textChanged, context, [=, &setting] {
    if (*loading) return;
    const std::string text = ToCp1251(edit->text());
    const bool taken = lorvex::RuleTextTaken(text);
    if (taken) {
      setting = text;
      if (changed) changed();
    }
    PaintField(edit, taken ? QColor() : kRed);
  });
  QObject::connect(edit, &RuleTextEdit::FocusLost, context, [=, &setting] {
    const QString inForce = FromCp1251(setting);
    if (edit->text() != inForce) edit->setText(inForce);
    PaintField(edit, QColor());
  });
}

// A numeric setting, taken by its rule (a number of digits).
inline void BindDigits(QObject* context, DigitEdit* edit, int32_t& setting, DigitsRule rule,
                       const bool* loading, std::function<void()> changed = {}) {
  QObject::connect(edit, &QLineEdit::textChanged, context, [=, &setting] {
    if (*loading) return;
    const std::optional<int32_t> value = rule(edit->text().toStdString());
    if (value) {
      setting = *value;
      if (changed) changed();
    }
    PaintField(edit, value ? QColor() : kRed);
  });
  QObject::connect(edit, &DigitEdit::FocusLost, context, [=, &setting] {
    const QString inForce = QString::number(setting);
    if (edit->text() != inForce) edit->setText(inForce);
    PaintField(edit, QColor());
  });
}

}  // namespace rule_fields
