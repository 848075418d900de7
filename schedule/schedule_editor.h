#pragma once
// The schedule editor: the working slide list as a grid, one row per slide with its
// show-from and show-until dates and times, two calendars, a preview of the current row's
// picture, row commands, and saving through the slide list editor's lists.
#include <optional>
#include <utility>
#include <vector>

#include "platform/calendar.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/grid.h"

namespace schedule {

// Grid columns.
constexpr int kColNumber = 0;
constexpr int kColPath = 1;
constexpr int kColAddDate = 2;  // "追加日" show-from date
constexpr int kColAddTime = 3;  // "追加時間"
constexpr int kColDelDate = 4;  // "削除日" show-until date
constexpr int kColDelTime = 5;  // "削除時間"
constexpr int kGridCols = 6;
constexpr int kScheduleRowLimit = 30000;  // the slide list's own limit

class ScheduleEditor : public platform::Form {
  Q_OBJECT

 public:
  ScheduleEditor();

  platform::Grid scheduleGrid{this};
  platform::Frame previewFrame{this, QStringLiteral("画像")};
  platform::ImageBox previewImage{&previewFrame};  // the preview, stretched into the frame
  platform::Label fileNameLabel{this};             // file name of the previewed row
  platform::CheckBox previewCheck{this, QStringLiteral("プレビューあり")};
  platform::Label hintLabel{this};  // hint for the current column
  platform::Calendar thisMonthCalendar{this};
  platform::Calendar nextMonthCalendar{this};
  platform::CommandButton tidyButton{this, QStringLiteral("リスト最適")};
  platform::CommandButton sortButton{this, QStringLiteral("ソート")};
  platform::CommandButton removeSelectedButton{this, QStringLiteral("選択取消")};
  platform::CommandButton upButton{this, QStringLiteral("↑")};
  platform::CommandButton downButton{this, QStringLiteral("↓")};
  // Dropped files go before the current row.
  platform::CheckBox insertModeCheck{this, QStringLiteral("挿入")};
  platform::CommandButton openButton{this, QStringLiteral("開く")};
  platform::CommandButton saveButton{this, QStringLiteral("保存")};
  platform::CommandButton distributionSaveButton{this, QStringLiteral("配布保存")};
  platform::CommandButton closeButton{this, QStringLiteral("閉じる")};
  platform::PictureBox previewPicture{this};  // hidden holder of the previewed picture

  // ---- window and grid (schedule_editor.cpp) ----
  void onLoad() override;
  void onActivate() override;
  void onResize() override;
  void onQueryUnload(int& cancel, int unloadMode) override;
  void onUnload(int& cancel) override;
  void onScheduleGridDropped(bool hasFiles, const QStringList& paths);
  // Commits the slide list editor's lists into the slide arrays.
  void CommitEditorLists();

  // ---- preview (schedule_editor_preview.cpp) ----
  void ShowSchedulePreview(const QString& path);
  void LoadPreviewByImaging(const QString& path);
  void onPreviewCheckClicked();

  // ---- date and time entry (schedule_editor_entry.cpp) ----
  void ShowRowOnCalendars();
  void onScheduleGridEnterCell();
  void onScheduleGridGotFocus();
  void onScheduleGridDoubleClicked();
  void onScheduleGridKeyDown(int& keyCode, int shift);
  void onThisMonthCalendarClicked();
  void onNextMonthCalendarClicked();
  void onCalendarNewMonth();

  // ---- files (schedule_editor_files.cpp) ----
  void onSaveClicked();              // 保存
  void onDistributionSaveClicked();  // 配布保存
  void onOpenClicked();              // 開く
  void onCloseClicked();             // 閉じる

  // ---- row commands (schedule_editor_rows.cpp) ----
  void onUpClicked();              // ↑
  void onDownClicked();            // ↓
  void onRemoveSelectedClicked();  // 選択取消
  void onTidyClicked();            // リスト最適
  void onSortClicked();            // ソート

  // ---- the window's own values ----
  bool ScheduleChanged = false;  // the grid was edited since it was loaded or saved
  QString PreviewedPath;         // the path the preview last took
  bool CalendarsReset = false;   // both calendars stand on this month and the next

  // The row range the downward operations cover: the selection's rows, top to bottom.
  std::pair<int, int> SelectedRows() const;
  // Rewrites column 0 with the row numbers.
  void NumberRows();
  // Fills the grid from the slide list editor's lists, one row per entry.
  void FillGridFromEditorLists();

 private:
  // Both calendars on this month and the next, with no date chosen.
  void ResetCalendars();
  void CalendarClicked(platform::Calendar& calendar);
  void ShowDateDialog();
  // Asks for a time and writes it into `cols` of rows top..bottom; false when the answer
  // was no time of day (nothing written).
  bool EnterTime(const std::vector<int>& cols, int top, int bottom);
  void ShowHint();
  void SaveThroughEditor(bool distribution);
  void CommonEnding();
  void SwapRowContents(int a, int b);
};

ScheduleEditor& scheduleEditor();
ScheduleEditor* ScheduleEditorIfLoaded();

// ---- rules of the grid's texts ----

// Row x the grid's column count + column.
int CalcGridIndex(const platform::Grid& grid, int col, int row);
// The text followed by `width` blanks, cut to `width` characters.
QString MOJI_SP(const QString& text, int width);
// A cell counts as empty when it holds nothing but blanks.
bool CellEmpty(const QString& text);
// A time text as "hh:nn" when it reads as a time of day; other texts (blanks) unchanged.
QString FormatTimeCell(const QString& text);
// The cells 2 to 5 of a ScheduleRecord (blanks where it is short).
QStringList ScheduleCells(const QString& record);
// The ScheduleRecord of cells 2 to 5.
QString ScheduleRecordOf(const QString& addDate, const QString& addTime, const QString& delDate,
                         const QString& delTime);

// What a typed answer of the time box gives: the empty text clears, "hh:nn" sets, nothing
// (nullopt) when it is no time of day.
std::optional<QString> TypedTime(const QString& answer);

// The preview's place in its frame, in twips: the picture of pw x ph fitted into 0.9 of
// the frame, enlarged when smaller, centred, 60 lower.
struct PreviewPlace {
  double left = 0;
  double top = 0;
  int width = 0;
  int height = 0;
};
PreviewPlace FitPreview(double frameWidth, double frameHeight, double pw, double ph);

// Fills core's service so that the main window's "ｽｹｼﾞｭｰﾙ" opens this editor.
void RegisterServices();

}  // namespace schedule
