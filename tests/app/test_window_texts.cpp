// Every window's labels, buttons and boxes hold their whole text: the caption's width in the
// control's own font (the fonts the program installs) against the room the control gives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "core/main_window.h"
#include "core/state.h"
#include "core/text_settings_window.h"
#include "core/work_window.h"
#include "cutout/cutout_window.h"
#include "engine/control_box.h"
#include "engine/movie_window.h"
#include "engine/show_window.h"
#include "listeditor/conversion_copy_window.h"
#include "listeditor/copy_move_dialog.h"
#include "listeditor/double_click_window.h"
#include "listeditor/four_up_view.h"
#include "listeditor/linked_folder_window.h"
#include "listeditor/picture_tools.h"
#include "listeditor/search_type_chooser.h"
#include "listeditor/slide_list_window.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/form.h"
#include "schedule/date_dialog.h"
#include "schedule/link_list_editor.h"
#include "schedule/schedule_editor.h"
#include "sound/cd_program_window.h"
#include "sound/linked_sound_window.h"
#include "sound/linked_wav_recorder.h"
#include "sound/midi_file_chooser.h"
#include "sound/mp3_file_chooser.h"
#include "sound/sound_list_editor.h"
#include "sound/sound_search_type_chooser.h"
#include "sound/wav_file_chooser.h"

namespace {

// Controls whose text may run past them, with the reason. None: every caption fits.
struct Exception {
  const char* window;   // the window's class name
  const char* control;  // the control's caption
  const char* why;
};
const std::vector<Exception> kExceptions = {};

bool Excepted(const QString& window, const QString& text) {
  for (const Exception& e : kExceptions)
    if (window == QLatin1String(e.window) && text == QString::fromUtf8(e.control)) return true;
  return false;
}

// The text as drawn: "&" marks the next letter ("&&" is one "&").
QString Drawn(QString text) {
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QChar(1), QLatin1Char('&'));
  return text;
}

// The widest line of the text in the font.
int TextWidth(const QFont& font, const QString& text) {
  const QFontMetrics fm(font);
  int widest = 0;
  for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
    widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

struct Cut {
  QString window, text;
  int needed, room;
};

// The controls of one window whose text does not fit.
std::vector<Cut> CutTexts(QWidget& window) {
  std::vector<Cut> cuts;
  const QString name = QString::fromLatin1(window.metaObject()->className());
  auto check = [&](QWidget* w, const QString& caption, int room, bool wraps) {
    const QString text = Drawn(caption);
    if (text.trimmed().isEmpty() || w->isHidden() || Excepted(name, caption)) return;
    if (wraps) {
      const QRect r =
          QFontMetrics(w->font()).boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text);
      if (r.height() > w->contentsRect().height())
        cuts.push_back({name, caption, r.height(), w->contentsRect().height()});
      return;
    }
    const int needed = TextWidth(w->font(), text);
    if (needed > room) cuts.push_back({name, caption, needed, room});
  };
  for (auto* l : window.findChildren<platform::Label*>()) {
    if (l->AutoSize()) continue;  // sized to its text
    check(l, l->Caption(), l->contentsRect().width() - 2 * l->margin(), l->wordWrap());
  }
  for (auto* b : window.findChildren<platform::CommandButton*>()) {
    if (!b->icon().isNull()) continue;  // a picture button
    // The button's own frame takes a pixel or two at each side.
    const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    check(b, b->Caption(), b->width() - 2 * frame, false);
  }
  for (auto* c : window.findChildren<platform::CheckBox*>()) {
    const QStyle* s = c->style();
    const int box = s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) +
                    s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c);
    check(c, c->Caption(), c->width() - box, false);
  }
  for (auto* o : window.findChildren<platform::OptionButton*>()) {
    const QStyle* s = o->style();
    const int box = s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, o) +
                    s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, o);
    check(o, o->Caption(), o->width() - box, false);
  }
  return cuts;
}

TEST(WindowTexts, EveryCaptionFitsItsControl) {
  // The cut-out window opens on the slide list's current row: one picture, chosen.
  platform::ScriptedDialogs dialogs;
  QTemporaryDir dir;
  const QString picture = dir.filePath(QStringLiteral("p.png"));
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::gray);
  ASSERT_TRUE(image.save(picture));
  listeditor::SlideListWindow& slides = listeditor::slideListWindow();
  slides.slideList.SetItems({picture});
  slides.scheduleList.SetItems({QString(30, QLatin1Char(' '))});
  slides.slideList.SetListIndex(0);
  // The copy dialog opens on a cell the four-up view hands over.
  listeditor::FourUpState& fourUp = listeditor::FourUp();
  fourUp.CopySourcePath = picture;
  fourUp.FourUpClickedCell = 1;
  fourUp.FourUpChosenCell = 1;

  // Each window shown as the user sees it (the show windows, which start a show when
  // shown, as they are loaded: their controls are placed by then).
  const std::vector<std::pair<std::function<platform::Form&()>, bool>> windows = {
      {[]() -> platform::Form& { return core::mainWindow(); }, true},
      {[]() -> platform::Form& { return sound::wavFileChooser(); }, true},
      {[]() -> platform::Form& { return listeditor::slideListWindow(); }, true},
      {[]() -> platform::Form& { return listeditor::fourUpView(); }, true},
      {[]() -> platform::Form& { return listeditor::doubleClickWindow(); }, true},
      {[]() -> platform::Form& { return sound::midiFileChooser(); }, true},
      {[]() -> platform::Form& { return schedule::linkListEditor(); }, true},
      {[]() -> platform::Form& { return sound::soundListEditor(); }, true},
      {[]() -> platform::Form& { return listeditor::copyMoveDialog(); }, true},
      {[]() -> platform::Form& { return listeditor::linkedFolderWindow(); }, true},
      {[]() -> platform::Form& { return sound::linkedSoundWindow(); }, true},
      {[]() -> platform::Form& { return sound::cdProgramWindow(); }, true},
      {[]() -> platform::Form& { return core::textSettingsWindow(); }, true},
      {[]() -> platform::Form& { return listeditor::conversionCopyWindow(); }, true},
      {[]() -> platform::Form& { return sound::mp3FileChooser(); }, true},
      {[]() -> platform::Form& { return listeditor::searchTypeChooser(); }, true},
      {[]() -> platform::Form& { return sound::soundSearchTypeChooser(); }, true},
      {[]() -> platform::Form& { return sound::linkedWavRecorder(); }, true},
      {[]() -> platform::Form& { return schedule::dateDialog(); }, true},
      {[]() -> platform::Form& { return schedule::scheduleEditor(); }, true},
      {[]() -> platform::Form& { return cutout::cutoutWindow(); }, true},
      {[]() -> platform::Form& { return core::workWindow(); }, false},
      {[]() -> platform::Form& { return engine::movieWindow(); }, false},
      {[]() -> platform::Form& { return engine::showWindow(); }, false},
      {[]() -> platform::Form& { return engine::controlBox(); }, false},
  };
  std::vector<Cut> cuts;
  std::vector<QPointer<platform::Form>> loaded;
  for (const auto& [window, show] : windows) {
    platform::Form& w = window();
    loaded.emplace_back(&w);
    if (show) {
      w.show();
      platform::DoEvents();
    }
    for (const Cut& c : CutTexts(w)) cuts.push_back(c);
    if (show) w.hide();
  }
  for (const Cut& c : cuts) {
    ADD_FAILURE() << c.window.toStdString() << ": \"" << c.text.toStdString() << "\" needs "
                  << c.needed << " px, has " << c.room << " px";
  }
  // The main window stays: its unloading ends the program.
  for (const QPointer<platform::Form>& w : loaded)
    if (w && w.data() != &core::mainWindow()) w->Unload();
  platform::DestroyPendingNow();
  core::ResetAllState();
}

}  // namespace
