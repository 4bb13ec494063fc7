// Whether an existing page is the listing, on this system's files.
#pragma once

#include <sys/stat.h>

#include <string>

#include "posix/descriptor_stops.h"

namespace dirweave {

/// True when the existing file `page` (described by `pageStatus`) is the listing `listing`
/// (described by `listingStatus`): the same device and inode, or, for two regular files, what
/// LooksLikeTheListing tells from their sizes and first blocks, as the same file reached
/// through another mount or a mirror has a device and inode of its own. The files are read
/// only when their sizes agree, by opens that neither wait nor lock; one that cannot be opened
/// or read is not the listing. Throws ProgramStop when a signal interrupts a request while a
/// stop is pending.
bool PageIsTheListing(const std::string& page, const struct stat& pageStatus,
                      const std::string& listing, const struct stat& listingStatus,
                      const DescriptorStops& stops);

}  // namespace dirweave
