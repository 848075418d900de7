// Every window's labels, buttons and boxes hold their whole text: the caption's width in the
// control's own font (the fonts the program installs) against the room the control gives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <functional>
#include <optional>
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

// Controls whose text may run past them, with the reason.
struct Exception {
  const char* window;   // the window's class name
  const char* control;  // the control's caption
  const char* why;
};
const std::vector<Exception> kExceptions = {
    {"listeditor::SearchTypeChooser", "WINDOWSフォルダ内も検索あり",
     "never shown: there is no Windows folder to search, the box stays hidden"},
};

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

// The room a frame gives its title: the style's indent before it, kept again after it so
// the title stays clear of the frame's right corner.
int TitleRoom(const platform::Frame& f) {
  QStyleOptionGroupBox opt;
  opt.initFrom(&f);
  opt.text = f.title();
  opt.textAlignment = f.alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  opt.features = f.isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
  opt.lineWidth = 1;
  const QRect label =
      f.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &f);
  return f.width() - 2 * std::max(0, label.left());
}

// The caption a control draws ("" for a control without one).
QString CaptionOf(const QWidget* w) {
  if (const auto* l = qobject_cast<const platform::Label*>(w)) return l->Caption();
  if (const auto* b = qobject_cast<const platform::CommandButton*>(w)) return b->Caption();
  if (const auto* c = qobject_cast<const platform::CheckBox*>(w)) return c->Caption();
  if (const auto* o = qobject_cast<const platform::OptionButton*>(w)) return o->Caption();
  if (const auto* f = qobject_cast<const platform::Frame*>(w)) return f->Caption();
  return {};
}

// `caption` on the control `w` of `window`, shown or hidden: a cut when it does not fit.
std::optional<Cut> Measure(const QString& window, QWidget* w, const QString& caption) {
  const QString text = Drawn(caption);
  if (text.trimmed().isEmpty() || Excepted(window, caption)) return std::nullopt;
  int room = 0;
  if (auto* l = qobject_cast<platform::Label*>(w)) {
    if (l->AutoSize()) return std::nullopt;  // sized to its text
    room = l->contentsRect().width() - 2 * l->margin();
    if (l->wordWrap()) {
      const QRect r =
          QFontMetrics(l->font()).boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text);
      if (r.height() <= l->contentsRect().height()) return std::nullopt;
      return Cut{window, caption, r.height(), l->contentsRect().height()};
    }
  } else if (auto* b = qobject_cast<platform::CommandButton*>(w)) {
    if (!b->icon().isNull()) return std::nullopt;  // a picture button
    // The button's own frame takes a pixel or two at each side.
    room = b->width() - 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
  } else if (auto* c = qobject_cast<platform::CheckBox*>(w)) {
    const QStyle* s = c->style();
    room = c->width() - s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) -
           s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c);
  } else if (auto* o = qobject_cast<platform::OptionButton*>(w)) {
    const QStyle* s = o->style();
    room = o->width() - s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, o) -
           s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, o);
  } else if (auto* f = qobject_cast<platform::Frame*>(w)) {
    room = TitleRoom(*f);
  } else {
    return std::nullopt;
  }
  const int needed = TextWidth(w->font(), text);
  if (needed <= room) return std::nullopt;
  return Cut{window, caption, needed, room};
}

// The controls of one window whose text does not fit, the hidden ones too: they show
// while the user works.
std::vector<Cut> CutTexts(QWidget& window) {
  std::vector<Cut> cuts;
  const QString name = QString::fromLatin1(window.metaObject()->className());
  for (QWidget* w : window.findChildren<QWidget*>())
    if (auto cut = Measure(name, w, CaptionOf(w))) cuts.push_back(*cut);
  return cuts;
}

// Captions the program sets while the user works, each at its longest: counts at the
// lists' bounds, the status texts. Captions made of the user's own texts (file names,
// macro menus and tickers) have no longest and are not here.
struct LaterCaption {
  std::function<QWidget&()> control;
  QString caption;
};
std::vector<LaterCaption> LaterCaptions() {
  using listeditor::conversionCopyWindow;
  using listeditor::fourUpView;
  const QString most = QString::number(schedule::kScheduleRowLimit);  // slides in a list
  std::vector<LaterCaption> later = {
      {[]() -> QWidget& { return listeditor::slideListWindow().countLabel; }, most},
      {[]() -> QWidget& { return sound::soundListEditor().countLabel; },
       QString::number(sound::kSoundListLimit)},
      {[]() -> QWidget& { return schedule::linkListEditor().countLabel; },
       QString::number(core::kLinkArrayUpper)},
      {[]() -> QWidget& { return sound::cdProgramWindow().countLabel; },
       QString::number(sound::kCdProgramListLimit)},
      {[]() -> QWidget& { return listeditor::slideListWindow().searchButton; },
       QStringLiteral("中止")},
      {[]() -> QWidget& { return sound::soundListEditor().searchButton; }, QStringLiteral("中止")},
      {[]() -> QWidget& { return conversionCopyWindow().selectedCountLabel; }, most},
      {[]() -> QWidget& { return conversionCopyWindow().progressLabel; },
       QStringLiteral("コピー進捗： ") + most},
      {[]() -> QWidget& { return fourUpView().pageLabel; },  // the last page of a full list
       QStringLiteral(" %1/%2～ %2/%2").arg(schedule::kScheduleRowLimit - 3).arg(most)},
      {[]() -> QWidget& { return sound::linkedWavRecorder().statusLabel; },
       QStringLiteral("録音できません。（このフォルダへの書込み許可がありません。）")},
      {[]() -> QWidget& { return sound::linkedWavRecorder().statusLabel; },
       QStringLiteral("録音できません。（録音できる機器が見つかりません。）")},
      {[]() -> QWidget& { return sound::linkedSoundWindow().volumeLabel; }, QStringLiteral("100")},
      {[]() -> QWidget& { return schedule::scheduleEditor().hintLabel; },
       QStringLiteral("↓日付をクリックしてください")},
      {[]() -> QWidget& { return schedule::scheduleEditor().hintLabel; },
       QStringLiteral("Enterキーを押してください")},
      {[]() -> QWidget& { return cutout::cutoutWindow().positionLabel; },  // five digits a side
       QStringLiteral("-99999,-99999px")},
  };
  for (int k = 1; k <= 4; ++k) {
    for (const char* failure : {"動画ファイル", "読込みエラー"})
      later.push_back({[k]() -> QWidget& { return fourUpView().failureLabels(k); },
                       QString::fromUtf8(failure)});
  }
  return later;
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
      platform::ProcessPendingEvents();
    }
    for (const Cut& c : CutTexts(w)) cuts.push_back(c);
    if (show) w.hide();
  }
  for (const LaterCaption& later : LaterCaptions()) {
    QWidget& control = later.control();
    const QString window = QString::fromLatin1(control.window()->metaObject()->className());
    if (auto cut = Measure(window, &control, later.caption)) cuts.push_back(*cut);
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
