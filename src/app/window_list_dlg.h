#pragma once
#include <QDialog>

class QListWidget;
class QMdiArea;
class QPushButton;

// "窗口": the open child windows, to activate or close.
class CWindowListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CWindowListDlg(QMdiArea* area, QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    void ActivateSelected();
    void CloseSelected();

private:
    void Fill();
    QMdiArea* area_;
    QListWidget* list_;
};
