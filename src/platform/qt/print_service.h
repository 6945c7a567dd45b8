#pragma once
// Printing on the default printer, or, where there is none, into a PDF file the user
// chooses; a job that ends there says once where the file is (not in a headless run that
// QH_EXPORT_DIR routes). A job prints on a sheet of the size the page was laid out for.
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "platform/drawing.h"

class FileReplacement;
class QPainter;
class QPrinter;
class QWidget;
class WorkbookTargetChooser;

// A job: its name, the sheet in millimetres as laid out (landscape when wider than high)
// and whether the paper's corner is the origin (full page) or the printable area's.
struct PrintJobSpec {
    std::string jobName;
    double widthMm = 297;
    double heightMm = 210;
    bool fullPage = true;
};

// One print job in progress; its first page is begun. Destroying a job that was not
// ended aborts it.
class PrintJob {
public:
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    int DpiX() const;
    int DpiY() const;
    // The printable area in device pixels (the whole sheet for a full-page job).
    Rect PaintRect() const;
    Canvas& GetCanvas();
    // Starts the next page; false when the device refuses.
    bool NewPage();
    // Finishes the job; false (after a message) when the device fails. A PDF written for
    // the user is named in an information message.
    bool End();
    // Drops the job; a file already at the PDF's place stays as it was.
    void Abort();
    // The PDF file written, empty on a printer.
    const std::string& PdfPath() const { return pdfPath_; }

private:
    friend class PrintService;
    PrintJob(std::unique_ptr<QPrinter> printer, std::unique_ptr<FileReplacement> pdfPart, std::string pdfPath,
             std::string deviceName, bool fullPage, bool tellPdf);

    std::unique_ptr<QPrinter> printer_;
    // The PDF is written into the part file of its place and put there by End.
    std::unique_ptr<FileReplacement> pdfPart_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<Canvas> canvas_;
    std::string pdfPath_;
    std::string deviceName_;
    bool fullPage_;
    bool tellPdf_;
    bool open_ = false;
};

// The message after a job went into the PDF file `path` instead of to a printer.
std::string PdfWrittenText(const std::string& path);

class PrintService {
public:
    // Begins a job on the default printer or into a PDF file; nothing after a cancel or
    // a failure (which has been shown). Begin only when a page will be drawn.
    static std::unique_ptr<PrintJob> Begin(const PrintJobSpec& request, QWidget* parent);

    // The chooser of the PDF file (nullptr: the save dialog, or QH_EXPORT_DIR).
    static void SetPdfTargetChooser(std::shared_ptr<WorkbookTargetChooser> chooser);
    // Takes the PDF route whatever printers exist, asking the chooser for the file.
    static void ForcePdf();
    // Takes the PDF route into a fixed file.
    static void ForcePdf(const std::string& path);
    // Back to the default: the printer when there is one, else the PDF route.
    static void Reset();

    // The file name a job suggests: its name trimmed and made safe, with ".pdf".
    static std::string DefaultPdfName(const std::string& jobName);
};
