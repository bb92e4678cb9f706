#include "platform/pdf/Finisher.h"

#include <cstdio>
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_StdioFile.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <regex>
#include <stdexcept>

namespace platform::pdf {

namespace {

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

QPDFObjectHandle PageBox(double width, double height) {
    QPDFObjectHandle box = QPDFObjectHandle::newArray();
    box.appendItem(QPDFObjectHandle::newInteger(0));
    box.appendItem(QPDFObjectHandle::newInteger(0));
    box.appendItem(QPDFObjectHandle::newReal(Number(width)));
    box.appendItem(QPDFObjectHandle::newReal(Number(height)));
    return box;
}

QPDFObjectHandle OpenAction(QPDFObjectHandle firstPage, OpenMode mode) {
    QPDFObjectHandle action = QPDFObjectHandle::newArray();
    action.appendItem(firstPage);
    switch (mode) {
        case OpenMode::FitPage:
            action.appendItem(QPDFObjectHandle::newName("/Fit"));
            break;
        case OpenMode::FitWidth:
            action.appendItem(QPDFObjectHandle::newName("/FitH"));
            action.appendItem(QPDFObjectHandle::newNull());
            break;
        case OpenMode::ActualSize:
            action.appendItem(QPDFObjectHandle::newName("/XYZ"));
            action.appendItem(QPDFObjectHandle::newNull());
            action.appendItem(QPDFObjectHandle::newNull());
            action.appendItem(QPDFObjectHandle::newInteger(1));
            break;
    }
    return action;
}

}  // namespace

void FinishDocument(const std::string& rendered, const std::vector<PageSize>& sizes, const DocumentInfo& info,
                    const Protection* protection, std::FILE* out) {
    QPDF pdf;
    pdf.processMemoryFile("rendered", rendered.data(), rendered.size());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (pages.size() != sizes.size()) throw std::runtime_error("the rendered document lost pages");

    for (std::size_t i = 0; i < pages.size(); ++i) {
        QPDFObjectHandle page = pages[i].getObjectHandle();
        // The renderer rounds page boxes to whole points and hangs the page from the top of
        // its own box; moving the content by the difference keeps the top-left origin.
        QPDFObjectHandle old = page.getKey("/MediaBox");
        double top = sizes[i].height;
        if (old.isArray() && old.getArrayNItems() == 4 && old.getArrayItem(3).isNumber())
            top = old.getArrayItem(3).getNumericValue();
        const double shift = sizes[i].height - top;
        if (shift != 0)
            pages[i].addPageContents(QPDFObjectHandle::newStream(&pdf, "1 0 0 1 0 " + Number(shift) + " cm\n"), true);
        page.replaceKey("/MediaBox", PageBox(sizes[i].width, sizes[i].height));
        for (const char* key : {"/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}) page.removeKey(key);
    }
    if (!pages.empty())
        pdf.getRoot().replaceKey("/OpenAction", OpenAction(pages.front().getObjectHandle(), info.openMode));

    QPDFWriter writer(pdf);
    Pl_StdioFile sink("document", out);
    writer.setOutputPipeline(&sink);
    writer.setDecodeLevel(qpdf_dl_none);  // the renderer's streams are compressed already
    writer.setMinimumPDFVersion(std::regex_match(info.pdfVersion, std::regex("1\\.[0-7]")) ? info.pdfVersion : "1.7");
    if (protection) {
        writer.setR6EncryptionParameters(protection->userPassword.c_str(), protection->ownerPassword.c_str(),
                                         true,  // accessibility tools may always read
                                         protection->allowCopy, protection->allowModify, protection->allowModify,
                                         protection->allowModify, protection->allowModify,
                                         protection->allowPrint ? qpdf_r3p_full : qpdf_r3p_none, true);
    }
    writer.write();
}

}  // namespace platform::pdf
