#include "platform/pdf/Finisher.h"

#include <qpdf/Pl_StdioFile.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace platform::pdf {

void ProtectDocument(const std::string& path, const Protection& protection, std::FILE* out) {
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFWriter writer(pdf);
    Pl_StdioFile sink("document", out);
    writer.setOutputPipeline(&sink);
    writer.setDecodeLevel(qpdf_dl_none);  // the streams are compressed already
    writer.setR6EncryptionParameters(protection.userPassword.c_str(), protection.ownerPassword.c_str(),
                                     true,  // accessibility tools may always read
                                     protection.allowCopy, protection.allowModify, protection.allowModify,
                                     protection.allowModify, protection.allowModify,
                                     protection.allowPrint ? qpdf_r3p_full : qpdf_r3p_none, true);
    writer.write();
}

}  // namespace platform::pdf
