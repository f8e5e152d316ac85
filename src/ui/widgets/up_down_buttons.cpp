/*
 * Stacks two arrow buttons with no margins or spacing and relays each click as the widget's Up or
 * Down signal.
 */
#include "ui/widgets/up_down_buttons.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDownButtons::UpDownButtons(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setObjectName("up");
  down_->setObjectName("down");
  for (QToolButton* b : {up_, down_}) {
    // Auto-repeat keeps emitting clicked while a button is held, so a listener steps once per
    // repeat.
    b->setAutoRepeat(true);
    b->setFixedSize(16, 11);
    layout->addWidget(b);
  }
  connect(up_, &QToolButton::clicked, this, &UpDownButtons::Up);
  connect(down_, &QToolButton::clicked, this, &UpDownButtons::Down);
}
