#include "platform/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/form.h"
#include "platform/program_error.h"
#include "platform/raise.h"

namespace platform {

MenuItem::MenuItem(Form* form, const QString& caption) : form_(form) {
  QMenuBar* bar = form->MenuBar();
  // A title without entries acts when it is clicked, as a plain action of the bar: an empty
  // drop-down would open under it and take the next click in the window it opened. The
  // drop-down is made when the first entry comes (SubMenu).
  action_ = bar->addAction(caption);
  connect(action_, &QAction::triggered, this, [this] {
    if (!menu_) Raise(this, "Click", [this] { emit Click(); });
  });
  // A hidden form lays out its menu bar when shown: measuring every title again for each
  // one added costs the start-up more than the rest of the menus' making.
  if (form->isVisible()) form->LayoutClient();
}

MenuItem::MenuItem(MenuItem* parent, const QString& caption) {
  QMenu* host = parent->SubMenu();
  if (caption == QLatin1String("-")) {
    action_ = host->addSeparator();
    return;
  }
  action_ = new QAction(caption, host);
  host->addAction(action_);
  connect(action_, &QAction::triggered, this, &MenuItem::Triggered);
}

MenuItem::~MenuItem() {
  delete menu_.data();
  delete action_.data();
}

QMenu* MenuItem::SubMenu() {
  if (!menu_) {
    menu_ = new QMenu(action_->text(), qobject_cast<QWidget*>(action_->parent()));
    action_->setMenu(menu_.data());
    // A title with entries acts as its drop-down opens.
    if (form_)
      connect(menu_, &QMenu::aboutToShow, this,
              [this] { Raise(this, "Click", [this] { emit Click(); }); });
  }
  return menu_;
}

void MenuItem::Triggered() {
  // A click never ticks an item by itself; only Checked does, as the handlers decide.
  if (action_->isCheckable()) action_->setChecked(checked_);
  Raise(this, "Click", [this] { emit Click(); });
}

QString MenuItem::Caption() const { return action_ ? action_->text() : QString(); }

void MenuItem::SetCaption(const QString& caption) {
  if (!action_) return;
  action_->setText(caption);
  if (menu_) menu_->setTitle(caption);
}

void MenuItem::SetChecked(bool on) {
  checked_ = on;
  if (!action_ || form_) return;
  if (on) action_->setCheckable(true);
  action_->setChecked(on);
}

bool MenuItem::Enabled() const { return action_ && action_->isEnabled(); }

void MenuItem::SetEnabled(bool on) {
  if (action_) action_->setEnabled(on);
}

bool MenuItem::Visible() const { return action_ && action_->isVisible(); }

void MenuItem::SetVisible(bool on) {
  if (!action_) return;
  action_->setVisible(on);
  if (form_ && form_->isVisible()) form_->LayoutClient();
}

void MenuItem::DoClick() {
  if (!action_ || !action_->isEnabled() || !action_->isVisible()) return;
  if (form_ || menu_)
    Raise(this, "Click", [this] { emit Click(); });
  else
    action_->trigger();
}

// ---- arrays ---------------------------------------------------------------------

MenuArray::MenuArray(MenuItem* parent, const QStringList& captions) : parent_(parent) {
  for (const QString& c : captions) Add(c);
}

MenuArray::~MenuArray() {
  // Later elements first, as members are destroyed.
  while (!items_.empty()) items_.pop_back();
}

MenuItem& MenuArray::Item(int index) {
  if (index < 0 || index >= Count())
    throw ProgramError(kErrNoArrayElement, QStringLiteral("Control array element doesn't exist"));
  return *items_[static_cast<size_t>(index)];
}

MenuItem& MenuArray::Add(const QString& caption) {
  const int index = Count();
  items_.push_back(std::make_unique<MenuItem>(parent_, caption));
  connect(items_.back().get(), &MenuItem::Click, this, [this, index] { emit Click(index); });
  return *items_.back();
}

int MenuArray::CheckedIndex() const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)]->Checked()) return i;
  return -1;
}

}  // namespace platform
