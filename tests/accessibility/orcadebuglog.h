#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

// Orca's debug log as Orca writes it. Orca writes its log through Python's
// file buffer, which holds lines back unless the file is a terminal: the log
// goes to a pseudo-terminal, and a thread of this reader takes every line as
// it comes, so that Orca never waits on a full terminal either. What the
// lines say is read here too: the one place that knows how Orca's releases
// word them.
class TOrcaDebugLog {
public:
    TOrcaDebugLog();
    ~TOrcaDebugLog();
    TOrcaDebugLog(const TOrcaDebugLog&) = delete;
    TOrcaDebugLog& operator=(const TOrcaDebugLog&) = delete;

    // The file to give Orca as its --debug-file; empty if none could be made.
    QString Path() const { return path_; }
    // The lines written so far, from the one numbered `first` (from 0).
    QStringList LinesFrom(int first) const;
    int LineCount() const;
    // Whether Orca has said, from the line numbered `first` on, that it
    // listens to the accessibility bus.
    bool Listening(int first) const;
    // Orca's review of the pointer resting at a point, from the line
    // numbered `first` on: the lines from the one that names the object Orca
    // found there to the end of that review; empty until all of it is
    // written. `screen` is the point on the screen, `window` the same point
    // in the window under it.
    QStringList ReviewAt(int first, QPoint screen, QPoint window) const;
    // The last thing Orca speaks in these lines of its log; null if none.
    static QString LastSpoken(const QStringList& lines);

private:
    void ReadUntilStopped();

    int master_ = -1;
    int slave_ = -1; // held open, so that the terminal outlives Orca's writes
    QString path_;
    mutable std::mutex mutex_;
    QByteArray unfinished_; // the last line, still being written
    QStringList lines_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};
