// Renders the program's vector mark into the PNG sizes of the desktop icon theme at build time,
// so every size comes from the one drawing the window and the About box show.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pennyvale-icon-render SOURCE.svg OUTPUT.png SIZE\n");
    return 1;
  }
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  const int size = std::atoi(argv[3]);
  if (!renderer.isValid() || size <= 0) {
    std::fprintf(stderr, "pennyvale-icon-render: cannot render %s at %s px\n", argv[1], argv[3]);
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "pennyvale-icon-render: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
