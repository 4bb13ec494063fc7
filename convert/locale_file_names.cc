/*
 * Stands in front of another FileSystem and passes each name through HostName before handing the
 * call on. With UTF-8 names, creating uses the converted name alone, while opening for reading
 * tries the converted name first and then the typed bytes.
 */
#include "convert/locale_file_names.h"

#include "chars/cp437.h"
#include "chars/utf8.h"
#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

LocaleFileNames::LocaleFileNames(FileSystem& files, bool utf8Names)
    : files_(files), utf8Names_(utf8Names) {}

std::unique_ptr<ReadableFile> LocaleFileNames::OpenForReading(const std::string& name) {
  const std::string hostName = HostName(name);
  // An unchanged name has no second form to try, so the refusal of `files_` goes to the caller as
  // it is.
  if (hostName == name) return files_.OpenForReading(name);
  try {
    return files_.OpenForReading(hostName);
  } catch (const RunError& error) {
    // Other refusals end the search: falling back after one of them would read a different file
    // and hide the reason.
    if (error.number() != error_number::kFileNotFound) throw;
  }
  try {
    return files_.OpenForReading(name);
  } catch (const RunError&) {
    // Neither name reaches a file: the converted name's refusal is the one to report.
    throw RunError(error_number::kFileNotFound);
  }
}

std::unique_ptr<WritableFile> LocaleFileNames::CreateForWriting(const std::string& name,
                                                                const std::string& keepIntact) {
  return files_.CreateForWriting(HostName(name), HostName(keepIntact));
}

std::string LocaleFileNames::HostName(const std::string& name) const {
  if (!utf8Names_) return name;
  std::string hostName;
  hostName.reserve(name.size());
  for (const char byte : name) {
    const auto glyph = static_cast<unsigned char>(byte);
    if (glyph < 128) {
      hostName += byte;
    } else {
      // One byte may become several: 0x82 is é in code page 437 and is added as C3 A9.
      AppendUtf8(hostName, Cp437ToUnicode(glyph));
    }
  }
  return hostName;
}

}  // namespace dirweave
