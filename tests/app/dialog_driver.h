#pragma once
// Drives modal windows from a test: the code under test calls exec(), a timer finds the window.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace pv::test {

// A failed check inside a driver returns early and would leave its dialog waiting for ever.
inline void closeDialogsAfterFailure() {
  if (!QTest::currentTestFailed()) return;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
}

// Runs `drive` once a modal window of class T is the active one; gives up after about 5 s so that
// a window that never comes does not catch a later one.
template <class T>
void whenModal(std::function<void(T*)> drive, int tries = 500) {
  QTimer::singleShot(10, [drive, tries] {
    if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
      drive(window);
      closeDialogsAfterFailure();
      return;
    }
    if (tries > 0) whenModal<T>(drive, tries - 1);
  });
}

// Runs `drive` once a popup menu is open: a context menu's exec() waits for the menu to close.
inline void whenMenu(std::function<void(QMenu*)> drive, int tries = 500) {
  QTimer::singleShot(10, [drive, tries] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      drive(menu);
      if (menu->isVisible()) menu->close();
      return;
    }
    if (tries > 0) whenMenu(drive, tries - 1);
  });
}

struct BoxSeen {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int count = 0;
};

// Answers the next message box with `button`, noting what it said.
inline void answerBox(QMessageBox::StandardButton button, BoxSeen* seen) {
  whenModal<QMessageBox>([button, seen](QMessageBox* box) {
    if (seen) {
      seen->title = box->windowTitle();
      seen->text = box->text();
      seen->icon = box->icon();
      ++seen->count;
    }
    if (QAbstractButton* b = box->button(button)) b->click();
    else box->reject();
  });
}

// Types `text` into the first text field of the next modal dialog and presses Enter there. The
// field is found by class, not by keyboard focus, which may still be in the window below.
inline void typeIntoModal(const QString& text) {
  whenModal<QDialog>([text](QDialog* dialog) {
    auto* field = dialog->findChild<QLineEdit*>();
    if (!field) {
      dialog->reject();
      return;
    }
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  });
}

// Closes the next modal window, noting its title and, for a message box, its text.
inline void closeModal(BoxSeen* seen) {
  whenModal<QWidget>([seen](QWidget* modal) {
    if (seen) {
      seen->title = modal->windowTitle();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen->text = box->text();
        seen->icon = box->icon();
      }
      ++seen->count;
    }
    modal->close();
  });
}

// Accepts a file dialog with `path` (absolute) as if it had been typed. QFileDialog::selectFile
// leaves the name box alone while the box has the keyboard focus, which it takes when the dialog
// is activated: a driver that came before that moment chose the file, one that came after kept
// the proposed name. Writing the box itself, with no file of the list still selected, does the
// same either way.
inline void acceptFile(QFileDialog* dialog, const QString& path) {
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!name) {
    dialog->reject();
    return;
  }
  // Every run drives the dialog in the state it settles in, active with the name box focused,
  // rather than in whichever state the machine's load left it.
  QTest::qWaitFor([name] { return name->hasFocus(); }, 2000);
  if (auto* list = dialog->findChild<QListView*>(QStringLiteral("listView")))
    if (list->selectionModel()) list->selectionModel()->clear();
  name->setText(path);
  static_cast<QDialog*>(dialog)->accept();  // protected in QFileDialog, public in QDialog
}

// Answers the modal windows that open one after another, each with its own handler.
class ModalSequence {
 public:
  void then(std::function<void(QWidget*)> handler) { m_handlers.push_back(std::move(handler)); }
  void start() { poll(); }
  bool done() const { return m_handlers.empty(); }

 private:
  void poll() {
    QTimer::singleShot(30, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == m_last) {
        poll();
        return;
      }
      m_last = modal;
      auto handler = std::move(m_handlers.front());
      m_handlers.pop_front();
      // A handler may open the next modal window in a nested loop: keep watching meanwhile.
      if (!m_handlers.empty()) poll();
      handler(modal);
    });
  }

  std::deque<std::function<void(QWidget*)>> m_handlers;
  QPointer<QWidget> m_last;
};

// True when the picture was written.
inline bool saveScreenshot(QWidget* widget, const QString& name) {
  QTest::qWait(30);  // palette and style changes arrive as events
  QDir().mkpath(PENNYVALE_SCREENSHOT_DIR);
  return widget->grab().save(QStringLiteral(PENNYVALE_SCREENSHOT_DIR "/%1.png").arg(name));
}

}  // namespace pv::test
