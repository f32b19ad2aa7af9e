#pragma once
// What every printing command shares before it draws: the printer, and the address the page
// footers name after the program.
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace pv {

// The web address every printed page's footer names after the program: the program's page on
// the maker's site. The program sets it from its "Services" settings when it starts.
QString productAddress();
void setProductAddress(const QString& address);

// Picks the printer for a document; none when the user declined. The default shows the print
// dialog (preset to the orientation, without page ranges or selection), or offers a PDF file
// when no printer is installed.
using PrinterChooser = std::function<std::unique_ptr<QPrinter>(QWidget* parent, bool landscape, const QString& title)>;
std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, bool landscape, const QString& title);
// Replaces how printers are chosen (a test prints to a PDF file without any dialog); an empty
// chooser restores the default. Returns the previous one.
PrinterChooser setPrinterChooser(PrinterChooser chooser);

// What the user is told when the system has no printer: where printers are added on this system.
QString noPrinterText();

// The name a printed document goes by: its title, or the program's name without one.
QString documentName(const QString& title);

}  // namespace pv
