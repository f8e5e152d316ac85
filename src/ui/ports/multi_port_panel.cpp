/*
 * Edits one hub port's settings record at a time. Load(index) copies the stored record into every
 * control. Each handler goes through Edit, which changes the record in the store, applies it to
 * that live hub port and repaints the lime markers of the cutting rules. Flag and SepFlag keep
 * lists of box and member-pointer pairs, so Load fills boxes through the same members their
 * handlers write. The loading_ guard and the signal blocking in ShowByte stop Load's own updates
 * from being written back. ReSend and the copy buffer change the forwarding matrix or other ports
 * and then reload the current port.
 */
#include "ui/ports/multi_port_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "receive/separation_inputs.h"
#include "ui/ports/forwarding_dialog.h"
#include "ui/widgets/rule_edits.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"
#include "ui/widgets/widget_helpers.h"

namespace {

using Sep = lorvex::SeparationSettings;

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// A fixed 40 by 18 boxed label used as a clickable colour swatch; its presses reach the panel
// through eventFilter.
QLabel* MakeSwatch(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setFixedSize(40, 18);
  l->setFrameShape(QFrame::Box);
  l->setCursor(Qt::PointingHandCursor);
  return l;
}

// The after-sequence rules in the record's order: the box, its caption and
// the names of its byte edits, first byte first.
struct AfterNames {
  // Index into separation.after and into after_, so the table's order only sets the order of the
  // rows on screen.
  Sep::AfterRule rule;
  const char* box;
  const char* caption;
  // Unused trailing entries are null and end the edit loop, so a 3-byte rule gets three edits.
  std::array<const char*, 4> edits;
};
// Rows alternate between the edits named ...1_ and ...2_, from the 4-byte rules down to the single
// bytes.
constexpr AfterNames kAfter[] = {
    {Sep::kSequence1, "Chchk7", "4 bytes",
     {"edtEdtedt1_4_1", "edtEdtedt1_4_2", "edtEdtedt1_4_3", "edtEdtedt1_4_4"}},
    {Sep::kSequence4, "Chchk11", "4 bytes",
     {"edtEdtedt2_4_1", "edtEdtedt2_4_2", "edtEdtedt2_4_3", "edtEdtedt2_4_4"}},
    {Sep::kSequence2, "Chchk8", "3 bytes", {"edtEdtedt1_3_1", "edtEdtedt1_3_2", "edtEdtedt1_3_3"}},
    {Sep::kSequence5, "Chchk12", "3 bytes", {"edtEdtedt2_3_1", "edtEdtedt2_3_2", "edtEdtedt2_3_3"}},
    {Sep::kSequence3, "Chchk9", "2 bytes", {"edtEdtedt1_2_1", "edtEdtedt1_2_2"}},
    {Sep::kSequence6, "Chchk13", "2 bytes", {"edtEdtedt2_2_1", "edtEdtedt2_2_2"}},
    {Sep::kSingleByte1, "ChChSepSymbol", "1 byte", {"edtEdtedt1_1_1"}},
    {Sep::kSingleByte2, "Chchk10", "1 byte", {"edtEdtedt2_1_1"}},
};

void ShowByte(HexByteEdit* edit, uint8_t value) {
  // Blocking signals keeps SetByte from reaching the textChanged handler and writing the byte
  // back; the tooltip that handler would set is set here instead.
  const QSignalBlocker block(edit);
  edit->SetByte(value);
  edit->setToolTip(QString::fromStdString(lorvex::HexByteHint(value)));
}

}  // namespace

MultiPortPanel::MultiPortPanel(lorvex::MainTerminal& terminal,
                               lorvex::HubPortSettingsStore& store, QWidget* parent)
    : QGroupBox(parent), terminal_(terminal), store_(store) {
  setObjectName("grpPortSettings");
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(2);

  auto* head = new QHBoxLayout();
  caption_ = new QLabel("Port 1", this);
  caption_->setObjectName("ctxt1");
  alias_ = new QLineEdit(this);
  alias_->setObjectName("Edt1");
  // The field cannot take more characters than the record's alias capacity.
  alias_->setMaxLength(static_cast<int>(Record::kAliasCapacity));
  alias_->setToolTip("Port alias to display in the log");
  head->addWidget(caption_);
  head->addWidget(alias_, 1);
  layout->addLayout(head);
  connect(alias_, &QLineEdit::textChanged, this, [this](const QString& text) {
    Edit([this, text](Record& r) {
      // The text is converted to the code page before storing; a refusal from SetAlias goes to the
      // event log.
      if (const lorvex::Error e = r.SetAlias(ToCp1251(text)); e.failed()) {
        terminal_.events().WriteLogEvent(e.message, terminal_.clock().Now());
      }
    });
  });

  auto* prefix = new QHBoxLayout();
  prefix->addWidget(Flag("ChPortPlus", "PORT+", &Record::portPrefix));
  prefix->addWidget(Flag("ChTimePlus", "TIME+", &Record::timePrefix));
  prefix->addWidget(Flag("ChCntPlus", "CNT+", &Record::countPrefix));
  prefix->addWidget(Flag("ChDirPlus", "DIR+", &Record::dirPrefix));
  display_ = new QComboBox(this);
  display_->setObjectName("cbbDisplay");
  display_->addItems({"ASCII", "HEX", "DEC", "CUSTOM"});
  prefix->addWidget(display_);
  layout->addLayout(prefix);
  connect(display_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // The combo index is stored as the display mode: 0 ASCII, 1 HEX, 2 DEC, 3 CUSTOM.
    Edit([i](Record& r) { r.displayMode = static_cast<uint8_t>(i); });
  });

  auto* colours = new QHBoxLayout();
  colours->addWidget(new QLabel("Color in log", this));
  colour_ = MakeSwatch(this, "shpColor");
  colours->addWidget(colour_);
  colours->addWidget(new QLabel("BackGround Color", this));
  background_ = MakeSwatch(this, "shpBackground");
  colours->addWidget(background_);
  colours->addStretch(1);
  layout->addLayout(colours);
  // The swatches are labels with no click signal, so their presses are caught by this panel's
  // eventFilter.
  colour_->installEventFilter(this);
  background_->installEventFilter(this);

  // Cutting rules.
  auto* rules = new QGridLayout();
  rules->addWidget(SepFlag("ChSep0D", "$0D", &Sep::lineEnd0D), 0, 0);
  rules->addWidget(SepFlag("ChSep0A", "$0A", &Sep::lineEnd0A), 0, 1);
  rules->addWidget(SepFlag("ChSep00", "$00", &Sep::lineEnd00), 0, 2);
  rules->addWidget(SepFlag("ChSep0D0A", "$0D+$0A", &Sep::lineEnd0D0A), 0, 3);
  rules->addWidget(SepFlag("ChPause", "Pause", &Sep::pauseOn), 1, 0);
  pause_ = new DigitEdit("EdtPause", 7, this);
  rules->addWidget(pause_, 1, 1);
  rules->addWidget(new QLabel("ms", this), 1, 2);
  rules->addWidget(SepFlag("ChBytesRec", "Bytes rec", &Sep::byteCountOn), 2, 0);
  count_ = new DigitEdit("EdtBytesRec", 5, this);
  rules->addWidget(count_, 2, 1);
  layout->addLayout(rules);
  connect(pause_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Text the parser rejects stores nothing; it stays in the edit until focus leaves.
    if (const auto v = lorvex::PauseEditValue(text.toStdString())) {
      Edit([v](Record& r) { r.separation.pauseMs = *v; });
    }
  });
  connect(count_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (const auto v = lorvex::ByteCountEditValue(text.toStdString())) {
      Edit([v](Record& r) { r.separation.byteCount = *v; });
    }
  });
  connect(pause_, &DigitEdit::FocusLost, this, [this] {
    // Leaving the field rewrites it with the stored value, so rejected or partial text gives way
    // to what the record holds.
    pause_->setText(QString::number(store_.Port(port_).separation.pauseMs));
  });
  connect(count_, &DigitEdit::FocusLost, this, [this] {
    count_->setText(QString::number(store_.Port(port_).separation.byteCount));
  });

  auto* after = new QGroupBox("After sequence", this);
  auto* ag = new QGridLayout(after);
  ag->setVerticalSpacing(2);
  int line = 0;
  for (const AfterNames& names : kAfter) {
    const std::size_t rule = names.rule;
    AfterControls& c = after_[rule];
    c.box = MakeCheck(after, names.box, names.caption);
    ag->addWidget(c.box, line, 0);
    // The box writes only its rule's on flag; the bytes come from the edits.
    connect(c.box, &QCheckBox::clicked, this, [this, rule](bool on) {
      Edit([rule, on](Record& r) { r.separation.after[rule].on = on; });
    });
    for (std::size_t i = 0; i < names.edits.size() && names.edits[i] != nullptr; ++i) {
      auto* edit = new HexByteEdit(names.edits[i], after);
      c.edits.push_back(edit);
      ag->addWidget(edit, line, static_cast<int>(i) + 1);
      // A parsed byte updates the tooltip and is stored at position i of the rule; unparsable text
      // stores nothing.
      connect(edit, &QLineEdit::textChanged, this, [this, rule, i, edit](const QString& t) {
        if (const auto v = lorvex::HexByteEditValue(t.toStdString())) {
          edit->setToolTip(QString::fromStdString(lorvex::HexByteHint(*v)));
          Edit([rule, i, v](Record& r) { r.separation.after[rule].bytes[i] = *v; });
        }
      });
    }
    ++line;
  }
  // "Before byte": rule 1 is stored first (offsets 612, 614), rule 2 after it.
  const struct {
    const char* box;
    const char* edit;
    // Member pointers let one loop and one handler serve both before-byte rules.
    bool Sep::*on;
    uint8_t Sep::*byte;
  } kBefore[2] = {{"ChChCBBefByte2", "EdtEdtBefSym21", &Sep::beforeByte1On, &Sep::beforeByte1},
                  {"ChChCBBefByte1", "EdtEdtBefSym11", &Sep::beforeByte2On, &Sep::beforeByte2}};
  for (std::size_t k = 0; k < 2; ++k) {
    const auto& b = kBefore[k];
    // SepFlag registers the box, so Load and its click handler treat it like the line-end boxes,
    // while PaintRules marks its edit instead.
    QCheckBox* box = SepFlag(b.box, "Before byte", b.on);
    before_[k] = new HexByteEdit(b.edit, after);
    // The before-byte rows continue the after-sequence grid below its last row.
    ag->addWidget(box, line, 0);
    ag->addWidget(before_[k], line, 1);
    HexByteEdit* edit = before_[k];
    uint8_t Sep::*field = b.byte;
    connect(edit, &QLineEdit::textChanged, this, [this, edit, field](const QString& t) {
      if (const auto v = lorvex::HexByteEditValue(t.toStdString())) {
        edit->setToolTip(QString::fromStdString(lorvex::HexByteHint(*v)));
        Edit([field, v](Record& r) { r.separation.*field = *v; });
      }
    });
    ++line;
  }
  layout->addWidget(after);
  layout->addWidget(
      Flag("ChClearOnClose", "Clear buffer when port is closed", &Record::clearOnClose));

  QPushButton* resend = MakeButton(this, "BtReSend", "ReSend");
  resend->setToolTip("Redirecting received data to other ports");
  layout->addWidget(resend);
  connect(resend, &QPushButton::clicked, this, &MultiPortPanel::ReSendClick);
  // The dialog is run through this member rather than by calling exec directly, so the way it runs
  // can be replaced; the result is the dialog's exec code.
  runForwarding_ = [](TFormSetSendData& dialog) { return dialog.exec(); };

  auto* copyRow = new QHBoxLayout();
  QPushButton* copy = MakeButton(this, "BtCopySettings", "Copy settings");
  paste_ = MakeButton(this, "BtPasteSettings", "Paste settings");
  setForAll_ = MakeButton(this, "BtSetForAll", "Set for ALL");
  // Paste and Set for ALL stay disabled until a first copy.
  paste_->setEnabled(false);
  setForAll_->setEnabled(false);
  for (QPushButton* b : {copy, paste_, setForAll_}) copyRow->addWidget(b);
  layout->addLayout(copyRow);
  connect(copy, &QPushButton::clicked, this, [this] {
    // Takes the current port's stored record into copied_, where it stays until the next copy.
    copied_ = lorvex::CopyHubSettings(store_.Port(port_));
    paste_->setEnabled(true);
    setForAll_->setEnabled(true);
  });
  connect(paste_, &QPushButton::clicked, this, [this] {
    if (!copied_) return;
    lorvex::PasteHubSettings(*copied_, store_.Port(port_));
    // Paste changes only the store, so the live port is applied and the controls reloaded.
    terminal_.hub().Port(port_).Apply(store_.Port(port_));
    Load(port_);
  });
  connect(setForAll_, &QPushButton::clicked, this, [this] {
    if (!copied_) return;
    lorvex::SetHubSettingsForAll(*copied_, store_.Ports());
    // Every stored record is overwritten first, then applied to each hub port 1 through
    // kHubPortCount.
    ApplyToAllPorts();
    Load(port_);
  });
  layout->addStretch(1);
  // Ports are numbered from 1; the panel opens on port 1.
  Load(1);
}

void MultiPortPanel::ReSendClick() {
  lorvex::PortHub& hub = terminal_.hub();
  std::array<bool, lorvex::kHubPortCount> row{};
  for (int t = 1; t <= lorvex::kHubPortCount; ++t) {
    // The dialog starts from the hub's current forwarding, target t at index t - 1.
    row[static_cast<std::size_t>(t - 1)] = hub.Forwards(port_, t);
  }
  TFormSetSendData dialog(port_, row, this);
  const int result = runForwarding_(dialog);
  // A reset wins over the button: even after Cancel the whole matrix is cleared.
  if (dialog.ResetAll()) {
    hub.ClearForwarding();
  } else if (result == QDialog::Accepted) {
    row = dialog.Row();
    for (int t = 1; t <= lorvex::kHubPortCount; ++t) {
      // Only OK writes the row. The source's own entry is skipped, and each refused target is
      // logged while the rest still go through.
      if (t == port_) continue;
      if (const lorvex::Error e = hub.SetForward(port_, t, row[static_cast<std::size_t>(t - 1)]);
          e.failed()) {
        terminal_.events().WriteLogEvent(e.message, terminal_.clock().Now());
      }
    }
  }
  // Reloads the port to show its state after the hub change.
  Load(port_);
}

QCheckBox* MultiPortPanel::Flag(const char* name, const QString& caption, bool Record::*field) {
  QCheckBox* box = MakeCheck(this, name, caption);
  // Remembered so Load sets the box from the same member the click writes.
  flags_.emplace_back(box, field);
  connect(box, &QCheckBox::clicked, this,
          [this, field](bool on) { Edit([field, on](Record& r) { r.*field = on; }); });
  return box;
}

QCheckBox* MultiPortPanel::SepFlag(const char* name, const QString& caption,
                                   bool lorvex::SeparationSettings::*field) {
  QCheckBox* box = MakeCheck(this, name, caption);
  // Remembered so Load and PaintRules reach the box through the same member.
  sepFlags_.emplace_back(box, field);
  connect(box, &QCheckBox::clicked, this,
          [this, field](bool on) { Edit([field, on](Record& r) { r.separation.*field = on; }); });
  return box;
}

void MultiPortPanel::Edit(const std::function<void(Record&)>& change) {
  // While Load fills the controls their change signals are ignored, so loading never writes the
  // record back or reapplies it to the hub.
  if (loading_) return;
  Record& record = store_.Port(port_);
  change(record);
  // The live hub port is updated on every single change, not only on close.
  terminal_.hub().Port(port_).Apply(record);
  PaintRules();
}

// The rules that cut are shown lime: the line-end boxes, and the edits of
// the pause, the byte count and the byte rules.
void MultiPortPanel::PaintRules() {
  const Sep& sep = store_.Port(port_).separation;
  // An off rule passes an invalid QColor in place of lime.
  const auto lime = [](bool on) { return on ? kLime : QColor(); };
  for (const auto& [box, field] : sepFlags_) {
    // Of the separation boxes only the four line-end ones are painted; Pause, Bytes rec and the
    // before-byte boxes show their state on their edits.
    if (field == &Sep::lineEnd0D || field == &Sep::lineEnd0A || field == &Sep::lineEnd00 ||
        field == &Sep::lineEnd0D0A) {
      PaintField(box, lime(sep.*field));
    }
  }
  PaintField(pause_, lime(sep.pauseOn));
  PaintField(count_, lime(sep.byteCountOn));
  for (std::size_t rule = 0; rule < after_.size(); ++rule) {
    for (HexByteEdit* edit : after_[rule].edits) PaintField(edit, lime(sep.after[rule].on));
  }
  PaintField(before_[0], lime(sep.beforeByte1On));
  PaintField(before_[1], lime(sep.beforeByte2On));
}

void MultiPortPanel::ApplyToAllPorts() {
  for (int n = 1; n <= lorvex::kHubPortCount; ++n) terminal_.hub().Port(n).Apply(store_.Port(n));
}

void MultiPortPanel::Load(int index) {
  // port_ is set first because Edit, the focus handlers and PaintRules all read it.
  port_ = index;
  const Record& r = store_.Port(index);
  loading_ = true;
  caption_->setText("Port " + QString::number(index));
  alias_->setText(FromCp1251(r.alias));
  for (const auto& [box, field] : flags_) box->setChecked(r.*field);
  for (const auto& [box, field] : sepFlags_) box->setChecked(r.separation.*field);
  // An out-of-range mode shows as the last item: a stored 7 selects CUSTOM at index 3.
  display_->setCurrentIndex(std::min<int>(r.displayMode, display_->count() - 1));
  pause_->setText(QString::number(r.separation.pauseMs));
  count_->setText(QString::number(r.separation.byteCount));
  for (std::size_t rule = 0; rule < after_.size(); ++rule) {
    // The after boxes are in neither flag list, so they are set here.
    after_[rule].box->setChecked(r.separation.after[rule].on);
    for (std::size_t i = 0; i < after_[rule].edits.size(); ++i) {
      ShowByte(after_[rule].edits[i], r.separation.after[rule].bytes[i]);
    }
  }
  ShowByte(before_[0], r.separation.beforeByte1);
  ShowByte(before_[1], r.separation.beforeByte2);
  // loading_ is cleared before painting so later user edits go through.
  loading_ = false;
  PaintRules();
  ShowColours();
}

// The swatch takes the colour, its text the complementary one.
void MultiPortPanel::ShowColours() {
  const Record& r = store_.Port(port_);
  const std::pair<QLabel*, uint32_t> swatches[] = {{colour_, r.colour},
                                                   {background_, r.background}};
  for (const auto& [swatch, stored] : swatches) {
    // The system colour codes show the window's own colour.
    const bool system = (stored & 0xFF000000u) != 0;
    PaintField(swatch, system ? QColor() : FromBgr(stored));
    if (!system) {
      QPalette p = swatch->palette();
      // Each channel is inverted: a stored 0x204080 gives text 0xDFBF7F, and with the top byte
      // zero here the subtraction never borrows.
      p.setColor(QPalette::WindowText, FromBgr(0xFFFFFFu - stored));
      swatch->setPalette(p);
    }
  }
  // Emitted after every repaint of the swatches, including on each Load.
  emit coloursChanged();
}

void MultiPortPanel::ColourClick(uint32_t Record::*field) {
  // With no chooser set, swatch clicks do nothing.
  if (!chooseColour_) return;
  const uint32_t stored = store_.Port(port_).*field;
  // A system code opens the chooser with an invalid colour, since it has no RGB value to offer.
  const QColor picked = chooseColour_((stored & 0xFF000000u) != 0 ? QColor() : FromBgr(stored));
  if (!picked.isValid()) return;  // cancelled: nothing changes
  // The pick goes through Edit like any other change, so it reaches the live port as well.
  Edit([field, picked](Record& r) { r.*field = ToBgr(picked); });
  // Called here because Edit repaints only the rules.
  ShowColours();
}

bool MultiPortPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && (watched == colour_ || watched == background_)) {
    ColourClick(watched == colour_ ? &Record::colour : &Record::background);
    // The press is consumed so the label does nothing else with it.
    return true;
  }
  return QGroupBox::eventFilter(watched, event);
}
