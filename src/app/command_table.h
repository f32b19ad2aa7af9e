#pragma once
#include <QString>

#include <vector>

namespace pv {

// One command's texts: its menu text (with "&" accelerators and a "\t" shortcut) and its
// prompt ("status text\ntooltip"), empty where the command has none.
struct CommandText {
  int id;
  const char* menuText;
  const char* prompt;
};

const CommandText* commandText(int id);
// The tooltip: the prompt's part after the line break.
QString commandTooltip(int id);
// The status bar text: the prompt's part before the line break.
QString commandStatusTip(int id);

// The main menus: each top-level title with its command ids; 0 stands for a separator.
struct MenuLayout {
  const char* title;
  std::vector<int> commands;
};
const std::vector<MenuLayout>& mainMenuLayout();

// The toolbar buttons in order; 0 stands for a separator.
const std::vector<int>& toolbarLayout();

}  // namespace pv
