#pragma once
#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pv {

class SignupManager;

// The newsletter dialog. The prompt offers the subscription once after installation; the
// menu form also changes the topics, or unsubscribes when none is ticked.
class CSubscribeDlg final : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { prompt, menu };
  using OpenUrl = std::function<void()>;

  // `siteName` names the maker's site in the second topic; `openSite` runs on a banner click.
  CSubscribeDlg(SignupManager& manager, Mode mode, const QString& siteName, OpenUrl openSite,
                QWidget* parent = nullptr);
  ~CSubscribeDlg() override;

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();

  SignupManager& m_manager;
  Mode m_mode;
  QLineEdit* m_email;
  QCheckBox* m_product;
  QCheckBox* m_corvanta;
  QLabel* m_status;
  QPushButton* m_ok;
  QPushButton* m_cancel;
};

}  // namespace pv
