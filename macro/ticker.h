#pragma once
// The scrolling ticker of "TELOP" and "TELOP1": a transparent label on the show surface
// (or on the preview box while the show runs in the main window) that its own timer moves
// to the left. It outlives the macro that started it.
#include <QString>

namespace macro {

// The ticker state both sides share.
struct TickerState {
  short TickerStep = 0;  // pixels the label moves at each tick (1..1000 once set)
  QString TickerText;    // what a repeating ticker shows from its next pass on
};

TickerState& Ticker();

// The "TELOP" row of the keyword chain: ExecTickerCommand, then the line is consumed.
void TickerCommandLine();

// Reads the TELOP line in MacroLine and starts, changes or stops the ticker.
void ExecTickerCommand();

// The text between the first two double quotes of `line`; empty when a comma stands
// before the first double quote or the line has fewer than two.
QString GetFirstQuotedText(const QString& line);

// Both tickers emptied, hidden and off; TickerOnceRunning = false.
void StopTickers();

// The tick handlers of ShowWindow.tickerTimer and MainWindow.tickerTimer: one step to the left.
void ShowWindowTickerTick();
void onMainWindowTickerTimerTick();

}  // namespace macro
