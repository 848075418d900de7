// The sound windows' layouts: every control a user sees lies inside its window, none covers
// another, and no check box or button caption is cut short.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/dialogs.h"
#include "platform/events.h"
#include "sound/linked_sound_window.h"
#include "sound/linked_wav_recorder.h"
#include "sound/midi_file_chooser.h"
#include "sound/mp3_file_chooser.h"
#include "sound/sound_list_editor.h"
#include "sound/sound_search_type_chooser.h"
#include "sound/wav_file_chooser.h"

namespace {

// Builds a label for failure messages: the class name, then the button's or label's text in
// quotes. For example, a check box gives QCheckBox "text". Any other widget gets empty quotes.
QString NameOf(const QWidget* w) {
  const auto* button = qobject_cast<const QAbstractButton*>(w);
  const auto* label = qobject_cast<const QLabel*>(w);
  return QString::fromLatin1(w->metaObject()->className()) + " \"" +
         (button  ? button->text()
          : label ? label->text()
                  : QString()) +
         "\"";
}

// Showing the form lays out its controls before their geometry is read. Only the host widget's
// direct children that are visible are checked. Their geometry is in the host's coordinates, the
// same as client->rect(). Unloading and destroying afterwards leaves nothing behind for the next
// window.
void CheckLayout(platform::Form& w) {
  w.Show();
  QWidget* client = w.HostWidget();
  std::vector<QWidget*> controls;
  for (QWidget* c : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (c->isVisibleTo(client)) controls.push_back(c);
  }
  ASSERT_FALSE(controls.empty());
  const QRect area = client->rect();
  for (size_t i = 0; i < controls.size(); ++i) {
    const std::string name = (w.Caption() + " " + NameOf(controls[i])).toStdString();
    EXPECT_TRUE(area.contains(controls[i]->geometry())) << name << " lies outside the window";
    // A push button's hint holds a least width of the style's; its caption is what counts.
    if (auto* b = qobject_cast<QAbstractButton*>(controls[i])) {
      // A check box or radio button needs its whole size hint, box and text together. Any other
      // button needs its caption's width plus 8 pixels.
      const int needed = qobject_cast<QCheckBox*>(b) || b->inherits("QRadioButton")
                             ? b->sizeHint().width()
                             : b->fontMetrics().horizontalAdvance(b->text()) + 8;
      EXPECT_LE(needed, b->width()) << name << " is cut short";
    }
    // Starting j after i compares each pair of controls once.
    for (size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
          << name << " overlaps " << NameOf(controls[j]).toStdString();
    }
  }
  w.Unload();
  platform::DestroyPendingNow();
}

// The scripted dialogs live for the whole test. Each window factory is called in turn, and its
// form is checked and unloaded before the next one opens.
TEST(SoundWindowsLayout, NoTwoVisibleControlsOverlapAndAllLieInsideTheWindow) {
  platform::ScriptedDialogs dialogs;
  const std::vector<std::function<platform::Form&()>> windows = {
      []() -> platform::Form& { return sound::wavFileChooser(); },
      []() -> platform::Form& { return sound::midiFileChooser(); },
      []() -> platform::Form& { return sound::mp3FileChooser(); },
      []() -> platform::Form& { return sound::soundListEditor(); },
      []() -> platform::Form& { return sound::linkedSoundWindow(); },
      []() -> platform::Form& { return sound::soundSearchTypeChooser(); },
      []() -> platform::Form& { return sound::linkedWavRecorder(); },
  };
  for (const auto& open : windows) CheckLayout(open());
}

}  // namespace
