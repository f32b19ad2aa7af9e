#pragma once
#include "app/app_context.h"

#include <QMainWindow>
#include <QPointer>

class QTreeWidget;

namespace pv {

// The main window: menus, the navigation pane and the holdings pane, with its placement kept
// in the "Layout" settings between runs.
class CMainFrame final : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(AppContext& context, QWidget* parent = nullptr);

  // Puts the window where the user left it (or a sensible default size) and shows it.
  void restoreAndShow();
  // Shows, restores and raises the window: a second start of the program asks for this.
  void bringToFront();
  // The splash that start-up shows over this window, if any; the welcome waits for it.
  void setSplash(QWidget* splash) { m_splash = splash; }
  void refreshAll();

 signals:
  void welcomeChoice(int choice);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void scheduleWelcome();
  void showWelcome();
  void showAbout();
  void backUpDataFile();
  void openDataFolder();
  void savePlacement();

  AppContext& m_context;
  QTreeWidget* m_tree = nullptr;
  QPointer<QWidget> m_splash;
};

}  // namespace pv
