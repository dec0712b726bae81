#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>

class Picture;
class QImage;
class QPainter;

// The framework's drawing surface over a QPainter: integer pixel coordinates from the top left,
// one foreground colour for lines, fills and text. Text sizes are pixels (the framework's points
// at 72 dpi); a size of 0 keeps the surface's default font size. The drawing operations are
// virtual so that a test can record them.
class Graphics {
public:
    // Draws into an image (a picture's pixels) with a painter of its own.
    explicit Graphics(QImage *image);
    // Draws with a painter that someone else owns (a widget's paint event).
    Graphics(QPainter *painter, int width, int height, const QFont &font);
    virtual ~Graphics();
    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor &color) { m_foreColor = color; }
    double TextSize() const { return m_textSize; }
    void setTextSize(double size) { m_textSize = size; }
    bool Bold() const { return m_bold; }
    void setBold(bool bold) { m_bold = bold; }
    QString TextFont() const { return m_textFont; }
    // "" or "System" keeps the default family.
    void setTextFont(const QString &family) { m_textFont = family; }

    virtual double StringWidth(const QString &text) const;
    // Height of the text wrapped at wrapWidth (no wrapping for 0 or less).
    virtual double StringHeight(const QString &text, double wrapWidth) const;
    virtual int TextAscent() const;
    virtual int TextHeight() const;

    virtual void FillRect(int x, int y, int width, int height);
    virtual void FillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    // x is the left edge and y the baseline of the first line. A wrap width above 0 wraps the text
    // at that width, drawing the lines that end above the surface's bottom edge (the last of them
    // with an ellipsis if text is left over); with condense the text is cut with an ellipsis to fit
    // that width on one line instead.
    virtual void DrawString(const QString &text, double x, double y, double wrapWidth = 0, bool condense = false);
    // The whole picture at its own size, through its mask. A null picture draws nothing.
    virtual void DrawPicture(const Picture *picture, int x, int y);
    // The source rectangle of the picture, through its mask, stretched into the destination
    // rectangle; a size of -10000 stands for the picture's own width or height.
    virtual void DrawPicture(const Picture *picture, int x, int y, int width, int height, int sourceX, int sourceY,
                             int sourceWidth, int sourceHeight);

    // Until ClearClip, nothing is drawn outside the rectangle.
    virtual void ClipToRect(int x, int y, int width, int height);
    virtual void ClearClip();

    static constexpr int OwnSize = -10000;

protected:
    QFont currentFont() const;
    QPainter *painter() const { return m_painter; }

private:
    std::unique_ptr<QPainter> m_ownPainter;
    QPainter *m_painter = nullptr;
    int m_width = 0;
    int m_height = 0;
    QFont m_baseFont;
    QColor m_foreColor = Qt::black;
    double m_textSize = 0;
    bool m_bold = false;
    QString m_textFont;
};
