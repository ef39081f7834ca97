<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Context;
use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;
use Velmora\Console\Repository\TerminalRepository;

// Administrators register terminals: a new terminal (or a new key for a known one) gets a
// random key that is shown once, on the page after the change, and never again.
final class TerminalsAction
{
    public function __invoke(Request $request, Context $context): Response
    {
        $terminals = new TerminalRepository($context->db());
        if ($request->method === 'POST') {
            $id = trim($request->form('terminal'));
            if (preg_match('/^[A-Za-z0-9._-]{1,64}$/', $id) !== 1) {
                return $context->page('terminals.twig', ['terminals' => $terminals->all(),
                    'problem' => 'terminals.bad_id', 'newKey' => null], 400);
            }
            if ($request->form('action') === 'enable' || $request->form('action') === 'disable') {
                $terminals->setEnabled($id, $request->form('action') === 'enable');
            } else {
                $key = $terminals->register($id, trim($request->form('name')));
                $context->session->flash($id . "\t" . $key);
            }
            return Response::redirect('/admin/terminals');
        }
        $shown = $context->session->flash();
        $newKey = $shown === null ? null : array_combine(['terminal', 'key'], explode("\t", $shown, 2));
        return $context->page('terminals.twig', ['terminals' => $terminals->all(), 'problem' => null,
            'newKey' => $newKey]);
    }
}
