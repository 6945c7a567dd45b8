/*
 * Starts and finishes print jobs, either on the default printer or into a PDF file. A process-wide
 * Route can force the PDF route, fix its file or supply a chooser. Without it, PDF is used only
 * when there is no default printer, and ChoosePdf then asks the chooser, the headless export
 * folder or a save dialog. Begin sets up the QPrinter, writing a PDF through a FileReplacement
 * part file. It lays out the sheet from the request, opens the painter and wraps it in a QtCanvas.
 * The PrintJob it returns draws through that canvas, and End or Abort closes it once.
 */
#include "platform/qt/print_service.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

#include "platform/file_replace.h"
#include "platform/host.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "platform/text.h"
#include "platform/workbook/workbook_show.h"

namespace {

// PDF jobs report this resolution through DpiX, DpiY and PaintRect; printer jobs report the
// device's own.
constexpr int kPdfResolution = 600;

// Overrides of where output goes. A default-constructed value means the printer when there is one,
// else a PDF through the headless folder or the save dialog.
struct Route {
    bool forcePdf = false;
    // When set, the PDF goes to this path without asking anyone, ahead of any chooser.
    std::optional<std::string> fixedPath;
    std::shared_ptr<WorkbookTargetChooser> chooser;
};

// Lives for the whole process; only the PrintService setters and Reset change it.
Route& CurrentRoute() {
    static Route route;
    return route;
}

// The sheet in portrait terms: the named A4 or A3 size when it matches, else custom.
QPageSize SheetSize(double widthMm, double heightMm) {
    // The sides are sorted, so a landscape request matches the same named size, and half a
    // millimetre of difference still counts. 297 x 210 gives A4; 300 x 200 gives a custom 200 x
    // 300 mm page.
    const double shortSide = std::min(widthMm, heightMm);
    const double longSide = std::max(widthMm, heightMm);
    auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
    if (near(shortSide, 210) && near(longSide, 297)) return QPageSize(QPageSize::A4);
    if (near(shortSide, 297) && near(longSide, 420)) return QPageSize(QPageSize::A3);
    return QPageSize(QSizeF(shortSide, longSide), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// `reason`, when given, says why the file could not be written there.
void ShowFailure(const std::string& deviceName, const std::string& reason = {}) {
    // The reason goes on its own line after the device name, which on the PDF route is the file's
    // path.
    HostMessage("打印失败: " + deviceName + (reason.empty() ? "" : "\r\n" + reason), {}, MsgButtons::Ok,
                MsgIcon::Exclamation);
}

struct PdfTarget {
    std::string path;
    bool headless = false;  // chosen by QH_EXPORT_DIR: nobody to tell
};

// The PDF file for a job, or nothing after a cancel.
std::optional<PdfTarget> ChoosePdf(const PrintJobSpec& request, QWidget* parent) {
    const Route& route = CurrentRoute();
    std::optional<std::string> path;
    bool headless = false;
    const std::string name = PrintService::DefaultPdfName(request.jobName);
    // Precedence: fixed path, then the set chooser, then the headless export folder, then the save
    // dialog. Only the headless folder marks the target so that no message follows.
    if (route.fixedPath) {
        path = route.fixedPath;
    } else if (route.chooser) {
        path = route.chooser->chooseTarget(name);
    } else if (const auto folder = HeadlessExportFolder()) {
        FolderTargetChooser chooser(*folder);
        path = chooser.chooseTarget(name);
        headless = true;
    } else {
        SaveDialogTargetChooser chooser(parent, kPdfFilter, kPdfDefaultExt);
        path = chooser.chooseTarget(name);
    }
    // An empty answer from any chooser means the user cancelled.
    if (!path) return std::nullopt;
    return PdfTarget{*path, headless};
}

}  // namespace

PrintJob::PrintJob(std::unique_ptr<QPrinter> printer, std::unique_ptr<FileReplacement> pdfPart, std::string pdfPath,
                   std::string deviceName, bool fullPage, bool tellPdf)
    : printer_(std::move(printer)),
      pdfPart_(std::move(pdfPart)),
      painter_(std::make_unique<QPainter>()),
      pdfPath_(std::move(pdfPath)),
      deviceName_(std::move(deviceName)),
      fullPage_(fullPage),
      tellPdf_(tellPdf) {}

// A job that was never ended is aborted, so the painter is ended and the part file is released
// without Commit.
PrintJob::~PrintJob() {
    if (open_) Abort();
}

int PrintJob::DpiX() const { return printer_->resolution(); }
int PrintJob::DpiY() const { return printer_->resolution(); }

// The rectangle is in printer pixels and its right and bottom edges are exclusive: QRect(0, 0,
// 100, 50) gives left 0, top 0, right 100, bottom 50.
Rect PrintJob::PaintRect() const {
    const QPageLayout layout = printer_->pageLayout();
    const QRect r = fullPage_ ? layout.fullRectPixels(printer_->resolution())
                              : layout.paintRectPixels(printer_->resolution());
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Canvas& PrintJob::GetCanvas() { return *canvas_; }

// Returns false once the job is closed, without touching the printer.
bool PrintJob::NewPage() { return open_ && printer_->newPage(); }

bool PrintJob::End() {
    if (!open_) return false;
    // The job is marked closed before anything can fail, so any later End or Abort does nothing.
    open_ = false;
    if (!painter_->end()) {
        ShowFailure(deviceName_);
        // After a painter failure the part file is released without Commit.
        pdfPart_.reset();
        return false;
    }
    if (pdfPart_) {
        // Commit puts the finished part file at the target; a nonzero result is an error code that
        // ReplaceFailureText turns into text.
        const int err = pdfPart_->Commit();
        pdfPart_.reset();
        if (err) {
            ShowFailure(deviceName_, ReplaceFailureText(err));
            return false;
        }
    }
    // Nothing went to paper: the user learns where the pages are.
    if (tellPdf_) HostMessage(PdfWrittenText(pdfPath_), {}, MsgButtons::Ok, MsgIcon::Information);
    return true;
}

void PrintJob::Abort() {
    if (!open_) return;
    open_ = false;
    // Only a printer job is aborted on the device. A PDF job just ends the painter and releases
    // the uncommitted part file.
    if (pdfPath_.empty()) printer_->abort();
    painter_->end();
    pdfPart_.reset();
}

std::unique_ptr<PrintJob> PrintService::Begin(const PrintJobSpec& request, QWidget* parent) {
    const Route& route = CurrentRoute();
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    // With no default printer, the PDF route is taken even without ForcePdf.
    const bool toPdf = route.forcePdf || printerInfo.isNull();

    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    std::unique_ptr<FileReplacement> pdfPart;
    std::string pdfPath;
    std::string deviceName;
    bool tellPdf = false;
    if (toPdf) {
        const auto target = ChoosePdf(request, parent);
        if (!target) return nullptr;
        pdfPath = target->path;
        // Only a target from the headless folder suppresses the closing message.
        tellPdf = !target->headless;
        deviceName = pdfPath;
        // A place that is no regular file (a FIFO would block the PDF engine's open, a
        // device would take the pages) or that may not be replaced is refused here.
        pdfPart = std::make_unique<FileReplacement>(pdfPath);
        if (const int err = pdfPart->Error()) {
            ShowFailure(deviceName, ReplaceFailureText(err));
            return nullptr;
        }
        printer->setOutputFormat(QPrinter::PdfFormat);
        // Qt writes into the part file, never straight to the target; End commits it into place.
        printer->setOutputFileName(ToQString(pdfPart->PartPath().string()));
        // The PDF engine would take 1200 dpi otherwise, doubling every font scale.
        printer->setResolution(kPdfResolution);
    } else {
        printer->setPrinterName(printerInfo.printerName());
        deviceName = printerInfo.printerName().toStdString();
    }
    printer->setDocName(ToQString(request.jobName));
    printer->setFullPage(request.fullPage);
    // SheetSize always returns portrait sides and the orientation is set separately, so a 297 x
    // 210 request becomes A4 landscape. Zero margins make the sheet's corner the origin of a
    // full-page job.
    const QPageLayout::Orientation orientation =
        request.widthMm > request.heightMm ? QPageLayout::Landscape : QPageLayout::Portrait;
    printer->setPageLayout(QPageLayout(SheetSize(request.widthMm, request.heightMm), orientation, QMarginsF(0, 0, 0, 0),
                                       QPageLayout::Millimeter));

    std::unique_ptr<PrintJob> job(
        new PrintJob(std::move(printer), std::move(pdfPart), pdfPath, deviceName, request.fullPage, tellPdf));
    // If the painter cannot start, the job is destroyed while open_ is still false, so its
    // destructor does not abort.
    if (!job->painter_->begin(job->printer_.get())) {
        ShowFailure(deviceName);
        return nullptr;
    }
    job->canvas_ = std::make_unique<QtCanvas>(*job->painter_);
    // Set last: only a job with a started painter and a canvas counts as open.
    job->open_ = true;
    return job;
}

void PrintService::SetPdfTargetChooser(std::shared_ptr<WorkbookTargetChooser> chooser) {
    CurrentRoute().chooser = std::move(chooser);
}

void PrintService::ForcePdf() {
    CurrentRoute().forcePdf = true;
    // A plain ForcePdf drops any fixed path set earlier, so the chooser is asked again.
    CurrentRoute().fixedPath.reset();
}

void PrintService::ForcePdf(const std::string& path) {
    CurrentRoute().forcePdf = true;
    CurrentRoute().fixedPath = path;
}

// Clears the forced PDF route, the fixed path and the chooser together.
void PrintService::Reset() { CurrentRoute() = Route{}; }

std::string PdfWrittenText(const std::string& path) { return "没有可用的打印机,已打印到PDF文件:\r\n" + path; }

std::string PrintService::DefaultPdfName(const std::string& jobName) {
    std::string name;
    for (char c : TrimBlanks(jobName)) {
        const bool unsafe = static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
        name += unsafe ? '_' : c;
    }
    // A name that is empty after trimming gets a fixed default before ".pdf" is added.
    if (name.empty()) name = "打印";
    return name + ".pdf";
}
