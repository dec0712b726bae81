#pragma once

#include <QPlainTextEdit>

#include <functional>

// The framework's multi-line text area: plain text only, wrapped at word boundaries. A text
// holding a run of characters too long for word wrapping to be cheap (Qt scans the rest of an
// unbroken word for every line it wraps, a cost that grows with the square of the run) is
// wrapped at the end of each line instead.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    QString Text() const { return toPlainText(); }
    void setText(const QString &text);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled) { QPlainTextEdit::setEnabled(enabled); }
    void SelectAll() { selectAll(); }

    // The host window's TextChange handler: the text changed, by the user or from code.
    std::function<void()> TextChange;

    // The longest run without a blank that is still wrapped at word boundaries.
    static constexpr qsizetype LongestWrappedWord = 2000;

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Chooses the wrapping for a text before Qt lays it out.
    void WrapFor(const QString &text);
};
