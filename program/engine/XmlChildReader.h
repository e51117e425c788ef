// Reads a data set's XML document one child element of its root at a time. The stream is
// inflated piece by piece and each child of the root is parsed as a document of its own, so
// that at no moment is the whole text or the whole tree alive: the memory a loader needs beyond
// its model is that of its largest child (a chapter, a letter of the index), not that of the
// document.
//
// The reader accepts and refuses the same documents as a whole-document parse with pugixml:
// the prolog and the root's start tag are checked, every child is parsed by pugixml, the root
// must end with its own end tag, whatever follows it must be well-formed, and the stream must be
// a complete zlib stream. A document whose declaration names another encoding than UTF-8, that
// begins with a UTF-16 or UTF-32 mark, or that has a document type declaration is read whole,
// as such a parse reads it. One difference: a UTF-8 document that holds a NUL byte anywhere is
// refused (NUL is no character of XML), where pugixml would read it as ending there.
#pragma once

#include "engine/DataSetReader.h"
#include "engine/DataSets.h"

#include <pugixml.hpp>

#include <cstddef>
#include <memory>

class TXmlChildReader {
  public:
    // AStream must outlive the reader; null reads as a missing data set (Next throws).
    explicit TXmlChildReader(const TResourceStream* AStream);
    ~TXmlChildReader();
    TXmlChildReader(const TXmlChildReader&) = delete;
    TXmlChildReader& operator=(const TXmlChildReader&) = delete;

    // The next child element of the root, valid until the next call; an empty node once the
    // root has ended and the rest of the document and stream were found sound. Throws
    // std::runtime_error on a malformed document or a damaged, truncated stream.
    pugi::xml_node Next();

  private:
    enum class TPhase { Prolog, InRoot, Done, WholeDocument };

    bool Refill();
    void Compact();
    void ReadProlog();
    void ReadWholeDocument();
    void FinishAfterRoot(std::size_t AFrom);
    void CheckInRoot(std::size_t ABegin, std::size_t AEnd);
    void RefuseNul(std::size_t ABegin, std::size_t AEnd) const;
    pugi::xml_node ParseChild(std::size_t ABegin, std::size_t AEnd);

    std::unique_ptr<TDataSetReader> FSource;
    std::unique_ptr<char[]> FText;
    std::size_t FCapacity = 0;
    std::size_t FFilled = 0; // bytes of text in FText
    std::size_t FScan = 0;   // where scanning goes on, always at a token boundary
    std::size_t FChild = 0;  // start of the child being scanned (depth above 1)
    int FDepth = 0;          // 1 between the root's children
    TPhase FPhase = TPhase::Prolog;
    std::string FRootName;
    pugi::xml_document FDocument;
    pugi::xml_node FWholeChild; // the child handed out last in whole-document mode
};
