// The processor test vectors as a sequence of named JSON texts, from either source the suites use:
// - a bundle: one gzip stream holding, per file, a header line "<name>\t<size in bytes>\n" and the file's
//   bytes (tools/pack-vectors.sh writes it from a directory of .json files);
// - a directory of .json files (another set, named by an environment variable).
// Files come in name order. Every size in a bundle is checked before use: a truncated or malformed bundle
// gives an error naming the file and the fault, never a partial read taken as complete.
#pragma once

#include <functional>
#include <string>

namespace testkit {

// Called once per file with its name (e.g. "ADD.b.json") and its text.
using VectorFileVisitor = std::function<void(const std::string &name, const std::string &text)>;

// Each returns an empty string on success, else what is missing or wrong; a source with no file at all
// is an error too.
std::string ForEachBundledVectorFile(const std::string &bundlePath, const VectorFileVisitor &visit);
std::string ForEachVectorFileInDirectory(const std::string &directory, const VectorFileVisitor &visit);

} // namespace testkit
