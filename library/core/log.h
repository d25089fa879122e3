// The library's log file: every start-up step and every failure, one line each, all
// in Shift-JIS. Each line starts with the milliseconds since OpenLogFile ("%d:") and one
// tab per indent level; line ends are written as CR LF. The file is opened, appended to
// and closed on every write, so it is complete up to the last line; a write the disk
// takes only in part is taken back to the last whole line, so the file never ends
// within a character. A lead byte without its second byte is logged as '?'. The texts
// also go to the debugger output ("kernel/debug_output.h"). A log file that cannot be
// made or written is said on standard error, once per file and reason.
//
// Texts come in two kinds, and the caller says which: the program's own (its literals,
// the names it asks files by) are Shift-JIS already and logged as they are; a name the
// system gave (a path from the file system, a link's target, a user's or a device's
// name) is UTF-8, or whatever bytes the file system holds, and is converted.
#pragma once

#include <cstdarg>
#include <string>

// Empties (or creates) the log file in the current directory, remembers its absolute
// path and starts its clock. Another user's file at that name is left as it is: the run
// then writes no log, and standard error says whose file it is. Returns 1.
int OpenLogFile();
// Ends writing to the file (the last step of the shut-down): later texts, as texts
// before OpenLogFile, reach only the debugger output.
void CloseLogFile();

// Appends the program's own text to the log. Always returns -1, so a worker can log a
// failure and return -1 in one statement: `return LogWrite("...\n");`.
int LogWrite(const char* text);

// A name the system gave, as the log spells it: in Shift-JIS, '?' for each character
// Shift-JIS lacks and each byte that is no UTF-8.
std::string LoggedSystemName(const char* name);

// Appends a line to the log and, the first time the program reports this line, writes
// it on standard error: a failure the user must hear of even where the log cannot be
// written (or is not read). `format` is the program's own text; each "%s" of it (the
// only conversion) takes the next argument, a name the system gave, which the log
// spells as LoggedSystemName does and standard error shows with its own bytes, the
// rest in UTF-8. Returns -1.
int LogReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
int LogReportV(const char* format, va_list names);
// Appends a line to the log alone, the first "%s" of `format` replaced by `name`, a
// name the system gave, as LogReport spells it there. Returns -1.
int LogNaming(const char* format, const char* name);
// The same for a line of the program's own that holds no conversion.
int LogReportLine(const char* line);

// Formats the program's own text like printf (bounded: at most 1022 bytes, cut on a
// whole character), appends "\n" and writes the result; a name the system gave goes
// in through LoggedSystemName. Returns -1.
int LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Both return 0; the indent never goes below 0.
int IncreaseLogIndent();
int DecreaseLogIndent();

// Settings, all off by default; nothing in the system turns them on. They are read
// by OpenLogFile (dated name, off) and by every write (off, time stamps).
// Dated name: "Log" year_month_day_hour_minute_second ".txt" of the local time.
void SetLogDatedFileName(int flag);
void SetLogOff(int flag);
void SetLogTimeStampOff(int flag);
