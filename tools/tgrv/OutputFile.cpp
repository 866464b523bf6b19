/*
 * Gives commands a stream whose text is buffered here and passed block by block to the atomic
 * writer. Open must come first and Commit last; the first write error is kept in failure_ and
 * reported only by Commit.
 */
#include "OutputFile.h"

#include "CommandSupport.h"

namespace tgrv {

namespace {

int Refused(ToolIo& io, const std::string& command, const orb::IoResult& result) {
  Failure(io, command, result.error);
  return result.special ? kExitUsage : kExitFailure;
}

}  // namespace

std::optional<int> CheckOutput(ToolIo& io, const std::string& command, const std::string& path) {
  if (const orb::IoResult result = orb::CheckWriteTarget(path); !result.ok()) return Refused(io, command, result);
  return std::nullopt;
}

std::optional<int> OutputFile::Open(ToolIo& io, const std::string& command, const std::string& path) {
  if (const orb::IoResult result = writer_.Open(path); !result.ok()) return Refused(io, command, result);
  setp(buffer_, buffer_ + sizeof buffer_);
  return std::nullopt;
}

bool OutputFile::Drain() {
  // After a failure nothing more is appended, so the first error is the one kept.
  if (!failure_.ok()) return false;
  const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
  if (size > 0) failure_ = writer_.Append(pbase(), size);
  setp(buffer_, buffer_ + sizeof buffer_);
  return failure_.ok();
}

OutputFile::int_type OutputFile::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  // An eof argument asks only for a flush. Otherwise the buffer has just been emptied, so c has
  // room.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int OutputFile::sync() { return Drain() ? 0 : -1; }

bool OutputFile::Commit(ToolIo& io, const std::string& command) {
  // When Drain fails the writer is not committed, and failure_ still holds the reason.
  if (Drain()) failure_ = writer_.Commit();
  if (failure_.ok()) return true;
  Failure(io, command, failure_.error);
  return false;
}

}  // namespace tgrv
