<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Context;
use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;
use Velmora\Console\Repository\RecordRepository;

// A photo or note of a record: served only when a cell of that record names the picture's
// SHA-256, from the picture store's own file of that hash.
final class PictureAction
{
    public function __invoke(Request $request, Context $context): Response
    {
        $records = new RecordRepository($context->db());
        $record = RecordLookup::find($request, $records);
        $sha = $request->query('sha');
        if ($record === null || preg_match('/^[0-9a-f]{64}$/', $sha) !== 1
            || !$records->pictureOf($record, $sha)) {
            return $context->page('error.twig', ['message' => 'error.notfound'], 404);
        }
        $file = $context->config->pictureDir . '/' . substr($sha, 0, 2) . '/' . $sha;
        if (!is_file($file)) {
            return $context->page('error.twig', ['message' => 'error.notfound'], 404);
        }
        // Photos are JPEG, notes may be PNG: the type comes from the file's first bytes.
        $head = (string)file_get_contents($file, false, null, 0, 8);
        $type = str_starts_with($head, "\x89PNG") ? 'image/png'
            : (str_starts_with($head, "\xFF\xD8\xFF") ? 'image/jpeg' : 'application/octet-stream');
        return Response::file($type, $file);
    }
}
