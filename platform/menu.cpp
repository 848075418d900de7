#include "platform/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <vector>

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

MenuItem::MenuItem(MenuItem* parent, const QString& caption) : parent_(parent) {
  // Parented to the item above, so that a chain of actions leads to the menu bar.
  if (caption == QLatin1String("-")) {
    action_ = new QAction(parent->action_);
    action_->setSeparator(true);
  } else {
    action_ = new QAction(caption, parent->action_);
    connect(action_, &QAction::triggered, this, &MenuItem::Triggered);
  }
  parent->entries_.push_back(this);
  // A title's entries go straight into its drop-down; deeper ones wait until the drop-down
  // above them opens. A window's many nested choice lists are made when first seen.
  if (parent->form_ || parent->menu_) parent->SubMenu()->addAction(action_);
}

MenuItem::~MenuItem() {
  if (parent_) std::erase(parent_->entries_, this);
  delete menu_.data();
  delete action_.data();
}

QMenu* MenuItem::SubMenu() {
  if (!menu_) {
    QWidget* host = parent_ ? static_cast<QWidget*>(parent_->SubMenu())
                            : qobject_cast<QWidget*>(action_->parent());
    menu_ = new QMenu(action_->text(), host);
    for (MenuItem* entry : entries_) menu_->addAction(entry->action_);
    action_->setMenu(menu_.data());
    // A title with entries acts as its drop-down opens.
    if (form_)
      connect(menu_, &QMenu::aboutToShow, this,
              [this] { Raise(this, "Click", [this] { emit Click(); }); });
    // The entries that hold entries of their own show them from here on.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
      for (MenuItem* entry : entries_)
        if (!entry->entries_.empty()) entry->SubMenu();
    });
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
  // Only a ticked item is checkable: an unticked one then looks like the items never
  // ticked, which styles draw without an empty box.
  action_->setCheckable(on);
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
  if (form_ || !entries_.empty())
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
