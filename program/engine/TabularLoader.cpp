/*
 * Turns the tabular XML into the in-memory model. LoadTabular clears the global chapter list and
 * the instruction list, then RunXmlLoaderFrame hands each top-level child to ReadIntroduction or
 * ReadChapter. ReadChapter descends into ReadSectionNode, which descends into ReadCodeNode, which
 * recurses for nested diag elements one level deeper. Every loop over children that goes through
 * ForEachChild checks TabularLoadState before each child, so a stop request ends the walk partway
 * while the parts already attached stay in place. Note lists, seventh-character definitions and
 * the visual impairment table are read by plain loops that do not check the state, and unknown
 * child names are reported through ShowLoaderMessage and skipped.
 */
#include "engine/TabularLoader.h"

#include "engine/CodeQueries.h"
#include "engine/EngineGlobals.h"
#include "engine/LoaderMessages.h"
#include "engine/XmlLoaderFrame.h"

#include <cstring>

namespace {

// Exact, case-sensitive comparison. pugixml gives an empty name for text nodes and null nodes, so
// those never match.
bool Named(const pugi::xml_node& ANode, const char* AName) {
    return std::strcmp(ANode.name(), AName) == 0;
}

QString Name(const pugi::xml_node& ANode) {
    return QString::fromUtf8(ANode.name());
}

bool StillLoading() {
    return IsLoading(TabularLoadState);
}

// Iterates the element children of ANode while the tabular load has not been stopped.
template <class F> void ForEachChild(const pugi::xml_node& ANode, F AVisit) {
    // The state is read before every child, the first one included, so a load stopped before this
    // call visits nothing.
    for (pugi::xml_node child = ANode.first_child(); child && StillLoading();
         child = child.next_sibling())
        if (child.type() == pugi::node_element)
            AVisit(child);
}

// The note-list element names and the classes they create.
std::unique_ptr<TNoteBase> CreateNoteList(const pugi::xml_node& ANode) {
    // Every name the readers pass to ReadNoteList is listed here. inclusionTerm and sevenChrNote
    // get classes with the default base, so they have an empty heading word and indent. An
    // unlisted name gives null.
    const char* name = ANode.name();
    if (!std::strcmp(name, "includes"))
        return std::make_unique<TIncludes>();
    if (!std::strcmp(name, "inclusionTerm"))
        return std::make_unique<TInclusionTerm>();
    if (!std::strcmp(name, "codeFirst"))
        return std::make_unique<TCodeFirst>();
    if (!std::strcmp(name, "codeAlso"))
        return std::make_unique<TCodeAlso>();
    if (!std::strcmp(name, "useAdditionalCode"))
        return std::make_unique<TUseAdditionalCode>();
    if (!std::strcmp(name, "excludes1"))
        return std::make_unique<TExcludes1>();
    if (!std::strcmp(name, "excludes2"))
        return std::make_unique<TExcludes2>();
    if (!std::strcmp(name, "notes"))
        return std::make_unique<TNotes>();
    if (!std::strcmp(name, "sevenChrNote"))
        return std::make_unique<TSevenCharNote>();
    return nullptr;
}

bool IsAnyOf(const pugi::xml_node& ANode, std::initializer_list<const char*> ANames) {
    for (const char* name : ANames)
        if (Named(ANode, name))
            return true;
    return false;
}

// Reads the note texts of a note-list element and appends the list to AItems. The short loop
// over the notes of one list does not look at the load state.
void ReadNoteList(const pugi::xml_node& ANode, TOwningList<TItemBase>& AItems) {
    std::unique_ptr<TNoteBase> notes = CreateNoteList(ANode);
    // Only the note children are read, in document order; any other child of the list is ignored.
    for (pugi::xml_node note = ANode.child("note"); note; note = note.next_sibling("note"))
        notes->FNoteList << NodeText(note);
    AItems.push_back(std::move(notes));
}

void ReadInstruction(const pugi::xml_node& ASection) {
    auto instruction = std::make_unique<TInstruction>();
    // This loop does not check the load state. A later title child overwrites the heading word set
    // by an earlier one.
    for (pugi::xml_node child = ASection.first_child(); child; child = child.next_sibling()) {
        if (Named(child, "title"))
            instruction->FTypeWord = NodeText(child);
        else if (Named(child, "instruction"))
            for (pugi::xml_node note = child.child("note"); note; note = note.next_sibling("note"))
                instruction->FNoteList << NodeText(note);
    }
    // The instruction is appended to the global introduction rather than returned; LoadTabular
    // empties that list before the walk.
    IntroductionData->FInstructionList.push_back(std::move(instruction));
}

void ReadIntroduction(const pugi::xml_node& ANode) {
    ForEachChild(ANode, [](const pugi::xml_node& section) {
        if (!Named(section, "introSection"))
            return;
        // pugixml gives an empty value for a missing attribute, which matches no branch, so such a
        // section is skipped.
        const char* type = section.attribute("type").value();
        // Title and subtitle read the first child node, whether it is text or an element.
        const pugi::xml_node first = section.first_child();
        if (!std::strcmp(type, "title")) {
            if (first)
                IntroductionData->FTitle = NodeText(first);
        } else if (!std::strcmp(type, "subtitle")) {
            if (first)
                IntroductionData->FSubTitle = NodeText(first);
        } else if (!std::strcmp(type, "instruction")) {
            ReadInstruction(section);
        }
    });
}

void ReadChapter(const pugi::xml_node& ANode) {
    // The chapter joins the list at once, so that a failure later in it keeps what it got.
    ChapterList->push_back(std::make_unique<TChapter>());
    // The raw pointer stays valid while the lambda runs, because the chapter lives in its own
    // unique_ptr and does not move when the vector grows.
    TChapter* chapter = ChapterList->back().get();
    ForEachChild(ANode, [chapter](const pugi::xml_node& child) {
        if (Named(child, "desc"))
            chapter->SetInfoByString(NodeText(child));
        else if (IsAnyOf(child,
                         {"notes", "includes", "useAdditionalCode", "excludes1", "excludes2"}))
            ReadNoteList(child, chapter->FInfo.FItemList);
        else if (Named(child, "section"))
            chapter->FSubList.push_back(ReadSectionNode(child, chapter));
        else if (!IsAnyOf(child, {"name", "sectionIndex"}))
            ShowLoaderMessage(QStringLiteral("Undealed chapter node: ") + Name(child));
    });
}

void ReadSevenCharDef(const pugi::xml_node& ANode, TCodeInfo& ACode) {
    auto definition = std::make_unique<TSevenCharDef>();
    // Each extension gives one allowed character. A missing char attribute yields an empty FChar,
    // and the exception text is parsed only when that attribute exists.
    for (pugi::xml_node ext = ANode.child("extension"); ext; ext = ext.next_sibling("extension")) {
        auto charDef = std::make_unique<TCharDef>();
        charDef->FChar = QString::fromUtf8(ext.attribute("char").value());
        charDef->FDesc = NodeText(ext);
        if (const pugi::xml_attribute exception = ext.attribute("exception"))
            charDef->SetException(QString::fromUtf8(exception.value()));
        definition->FDefList.push_back(std::move(charDef));
    }
    ACode.FItemList.push_back(std::move(definition));
}

void ReadVisualImpairment(const pugi::xml_node& ANode, TCodeInfo& ACode) {
    auto table = std::make_unique<TVisualImpairment>();
    // Rows for which ReadVisCategory returns null, such as the heading row, are left out, so list
    // positions need not match row positions in the document.
    for (pugi::xml_node row = ANode.child("visCategory"); row;
         row = row.next_sibling("visCategory"))
        if (std::unique_ptr<TVisCategory> category = ReadVisCategory(row))
            table->FVisCategoryList.push_back(std::move(category));
    ACode.FItemList.push_back(std::move(table));
}

// The first child element of ANode, skipping text.
pugi::xml_node FirstElement(const pugi::xml_node& ANode) {
    // Gives a null node when ANode is null or has no element child.
    pugi::xml_node child = ANode.first_child();
    while (child && child.type() != pugi::node_element)
        child = child.next_sibling();
    return child;
}

} // namespace

std::unique_ptr<TSubChapter> ReadSectionNode(const pugi::xml_node& ANode, TChapter* AChapter) {
    auto section = std::make_unique<TSubChapter>(AChapter);
    TSubChapter* self = section.get();
    // The pointer is captured because the unique_ptr is moved out on return, while the section
    // object itself stays where it is.
    ForEachChild(ANode, [self](const pugi::xml_node& child) {
        if (Named(child, "desc"))
            self->SetInfoByString(NodeText(child));
        else if (IsAnyOf(child, {"notes", "includes", "codeFirst", "codeAlso", "inclusionTerm",
                                 "useAdditionalCode", "excludes1", "excludes2"}))
            ReadNoteList(child, self->FInfo.FItemList);
        else if (Named(child, "diag"))
            self->FCodeList.push_back(ReadCodeNode(child, self, nullptr, 0));
        else
            ShowLoaderMessage(QStringLiteral("Undealed subchapter node: ") + Name(child));
    });
    return section;
}

std::unique_ptr<TCodeInfo> ReadCodeNode(const pugi::xml_node& ANode, TSubChapter* ASubChapter,
                                        TCodeInfo* AParent, int ALevel) {
    auto code = std::make_unique<TCodeInfo>(ASubChapter, AParent, ALevel);
    TCodeInfo* self = code.get();
    // Only "true" in any letter case sets the flag; any other value, or a missing attribute,
    // leaves it false.
    if (const pugi::xml_attribute placeholder = ANode.attribute("placeholder"))
        self->FPlaceHolder =
            QString::fromUtf8(placeholder.value()).toLower() == QLatin1String("true");
    // ASubChapter is captured so that every descendant shares its category's section.
    ForEachChild(ANode, [self, ASubChapter](const pugi::xml_node& child) {
        if (Named(child, "name"))
            self->FCode = NodeText(child);
        else if (Named(child, "desc"))
            self->FDesc = NodeText(child);
        else if (Named(child, "sevenChrNote"))
            ReadNoteList(child, self->FItemList);
        else if (Named(child, "sevenChrDef"))
            ReadSevenCharDef(child, *self);
        else if (IsAnyOf(child, {"includes", "inclusionTerm", "codeFirst", "codeAlso",
                                 "useAdditionalCode", "excludes1", "excludes2", "notes"}))
            ReadNoteList(child, self->FItemList);
        else if (Named(child, "visualImpairment"))
            ReadVisualImpairment(child, *self);
        else if (Named(child, "diag"))
            self->FSubCodeList.push_back(ReadCodeNode(child, ASubChapter, self, self->FLevel + 1));
        else
            ShowLoaderMessage(QStringLiteral("Undealed code node: ") + Name(child));
    });
    return code;
}

std::unique_ptr<TVisCategory> ReadVisCategory(const pugi::xml_node& ANode) {
    // Only the first element child is checked. A row that does not start with value, such as the
    // heading row, yields null.
    const pugi::xml_node value = FirstElement(ANode);
    if (!value || !Named(value, "value"))
        return nullptr; // the heading row is not kept
    auto category = std::make_unique<TVisCategory>();
    category->FValue = StrictInteger(NodeText(value));
    std::size_t slot = 0;
    // Ranges are read only while consecutive siblings are named visRange; the first sibling with
    // any other name ends the loop.
    for (pugi::xml_node range = value.next_sibling(); range && Named(range, "visRange");
         range = range.next_sibling()) {
        // slot counts the ranges filled so far. With four ranges, slots 0 to 2 fill, and the
        // fourth finds slot equal to 3, the array size.
        if (slot == category->VisRanges.size()) {
            // A table row has room for three ranges; a further one is reported and dropped.
            ShowLoaderMessage(QStringLiteral("Undealed code node: visRange"));
            break;
        }
        auto visRange = std::make_unique<TVisRange>();
        for (pugi::xml_node part = range.first_child(); part; part = part.next_sibling()) {
            // visMax and visMin take the text of their first element child, not their own text. A
            // repeated part overwrites the earlier one.
            if (Named(part, "visMax"))
                visRange->FVisMax = NodeText(FirstElement(part));
            else if (Named(part, "visMin"))
                visRange->FVisMin = NodeText(FirstElement(part));
        }
        category->VisRanges[slot++] = std::move(visRange);
    }
    return category;
}

void LoadTabular() {
    CreateGlobalContainers();
    // The category index points into the tree that is about to be freed.
    ResetCategoryIndex();
    ChapterList->clear();
    // Only the instruction list is emptied. Title and subtitle keep their old texts until a new
    // introduction overwrites them.
    IntroductionData->FInstructionList.clear();
    // Top-level children other than introduction and chapter are ignored without a message.
    RunXmlLoaderFrame(TDataSet::Tabular, TabularLoadState,
                      QStringLiteral("Load Tabular File Fail1!"), [](const pugi::xml_node& child) {
                          if (Named(child, "introduction"))
                              ReadIntroduction(child);
                          else if (Named(child, "chapter"))
                              ReadChapter(child);
                      });
}

bool LoadTabularFromFile(const QString& APath) {
    std::unique_ptr<TResourceStream> stream = ReadSourceFile(APath);
    // When the file cannot be read, the function returns before the model is touched, so the
    // containers keep their previous contents.
    if (!stream)
        return false;
    PutResourceStream(TDataSet::Tabular, std::move(stream));
    LoadTabular();
    // A stopped or failed load returns false even though the containers may already hold part of
    // the tree.
    return ReadState(TabularLoadState) == LoadDone;
}
