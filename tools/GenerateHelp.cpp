// Turns the manual's HTML source into the PDF that the Help command opens.
#include "Generators.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace Generators {

bool WriteHelp(const QString &htmlSource, const QString &pdfPath)
{
    QFile source(htmlSource);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vemmit_resgen: cannot read %s\n", qPrintable(htmlSource));
        return false;
    }
    const QString html = QString::fromUtf8(source.readAll());
    QDir().mkpath(QFileInfo(pdfPath).absolutePath());

    QPdfWriter writer(pdfPath);
    writer.setTitle(QStringLiteral("Vemmit User Manual"));
    writer.setCreator(QStringLiteral("Vemmit"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // QTextDocument::print adds its own 2 cm margins round the page.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setResolution(300);

    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setHtml(html);
    doc.print(&writer);
    // QPdfWriter reports nothing itself; an empty or missing file means the write failed.
    if (QFileInfo(pdfPath).size() > 0)
        return true;
    std::fprintf(stderr, "vemmit_resgen: cannot write %s\n", qPrintable(pdfPath));
    return false;
}

} // namespace Generators
