#pragma once
#include <QDialog>
#include <QPixmap>

// The maker's contact, shown in the about box and on the main window's background.
struct ContactInfo {
    const char* buttonText;
    const char* linkText;
    const char* target;  // opened through qor::OpenTarget
    const char* lines;   // the about box's contact lines
};
extern const ContactInfo kContact;

// The program's picture, also its window icon.
QPixmap ProgramPicture();

// "关于 青禾智编2.0": the program's name, edition, version and the maker's contact.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
