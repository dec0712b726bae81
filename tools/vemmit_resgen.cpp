// Lays the program's pictures, alert sounds and user manual into the resources folder.
//   vemmit_resgen pictures <folder>
//   vemmit_resgen sounds <folder>
//   vemmit_resgen help <source.html> <help.pdf>
#include "Generators.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    bool ok = false;
    if (mode == QLatin1String("pictures") && args.size() == 3)
        ok = Generators::WritePictures(args[2]);
    else if (mode == QLatin1String("sounds") && args.size() == 3)
        ok = Generators::WriteSounds(args[2]);
    else if (mode == QLatin1String("help") && args.size() == 4)
        ok = Generators::WriteHelp(args[2], args[3]);
    else
        std::fprintf(stderr, "usage: vemmit_resgen pictures|sounds <folder> | help <source.html> <help.pdf>\n");
    return ok ? 0 : 1;
}
