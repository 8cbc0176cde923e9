"""Writes the board's setup data source with the tool's form set added as a top page of its own,
as a board that ships a device driver's settings next to its own tabs describes them."""
import json
import sys

board, guid, out = sys.argv[1], sys.argv[2], sys.argv[3]
source = json.load(open(board))
source["formSets"].append({"guid": guid, "class": 1, "subclass": 0, "packageLength": 0})
source["pages"].append({"formSet": len(source["formSets"]), "formId": 1})
json.dump(source, open(out, "w"), indent=1)
