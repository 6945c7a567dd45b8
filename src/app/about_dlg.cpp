/*
 * Builds the about dialog top to bottom: the drawn picture beside the enlarged product name and
 * the version, then a group with the contact lines and a link, then an OK button that accepts. The
 * label never opens the link itself; activating it hands the target to qor::OpenTarget.
 */
#include "app/about_dlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/target_opener.h"

// Fields in declaration order: button text, link text, the target the link opens, and the contact
// lines.
const ContactInfo kContact = {
    "联系我们",
    "技术支持",
    "mailto:support@qinghe.example.org",
    "青禾智编技术支持\n电子邮件: support@qinghe.example.org",
};

// A green leaf on a light disc.
QPixmap ProgramPicture() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(230, 244, 234));
    p.setPen(QPen(QColor(46, 125, 50), 2));
    // The 60-pixel disc sits 2 pixels in from each edge, leaving room for the 2-pixel outline
    // inside the 64-pixel square.
    p.drawEllipse(2, 2, 60, 60);
    QPainterPath leaf;
    // Two cubic curves run from the base at (18,46) to the tip at (48,14) and back, closing the
    // leaf; the line drawn after them is its vein.
    leaf.moveTo(18, 46);
    leaf.cubicTo(18, 22, 36, 14, 48, 14);
    leaf.cubicTo(48, 32, 38, 46, 18, 46);
    p.setBrush(QColor(76, 175, 80));
    p.drawPath(leaf);
    p.drawLine(18, 46, 40, 24);
    return pixmap;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("关于 青禾智编2.0"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramPicture());
    top->addWidget(picture);
    auto* names = new QVBoxLayout;
    auto* product = new QLabel(QStringLiteral("青禾智编II"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont big = product->font();
    // One and a half times the label's default size, so 9 points becomes 13.5.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    product->setFont(big);
    names->addWidget(product);
    auto* version = new QLabel(QStringLiteral("当前版本:v2.0.8"), this);
    version->setObjectName(QStringLiteral("Version"));
    names->addWidget(version);
    top->addLayout(names, 1);
    layout->addLayout(top);

    auto* group = new QGroupBox(QStringLiteral("联系"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(QString::fromUtf8(kContact.lines), group));
    // Both values are HTML-escaped so characters such as & or < in them cannot break the anchor
    // markup.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                .arg(QString::fromUtf8(kContact.target).toHtmlEscaped(),
                                     QString::fromUtf8(kContact.linkText).toHtmlEscaped()),
                            group);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(link, &QLabel::linkActivated, this, [](const QString& t) { qor::OpenTarget(t); });
    groupLayout->addWidget(link);
    layout->addWidget(group);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
